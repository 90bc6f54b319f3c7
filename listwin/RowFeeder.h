#pragma once
#include <QtGlobal>
#include <memory>
#include <vector>

namespace store { class PeriodRows; }
namespace ui { class GridModel; }

namespace listwin {

class EntryPages;

// Reads an extraction a part at a time, so that the first screen shows at
// once and the rest follows while the user looks: the cursor stays open
// between parts and the running total is carried over. Each part adds its
// rows to the grid as rows of the pages (their texts are read again when
// shown); once the last entry is read, the cursor is closed and the closing
// rows follow.
class RowFeeder {
public:
    // Rows read per part after the first screen: a few milliseconds' work.
    static constexpr int kPart = 2000;

    // sums: one slot per column of the grid, for the amounts placed in it.
    RowFeeder(ui::GridModel& model, std::unique_ptr<store::PeriodRows> rows, std::shared_ptr<EntryPages> pages,
              int columns);
    virtual ~RowFeeder();
    RowFeeder(const RowFeeder&) = delete;
    RowFeeder& operator=(const RowFeeder&) = delete;

    // Reads up to n more entries. An engine failure is thrown, and the
    // feeder is then done.
    void feed(int n);
    void feedAll();
    bool done() const { return !rows_; }
    // The rows' pages, which the grid reads its texts from.
    const std::shared_ptr<EntryPages>& pages() const { return pages_; }

protected:
    // The rows after the last entry's: one blank row unless a format says otherwise.
    virtual void appendClosingRows();

    ui::GridModel& model_;
    // Each column's sum of the amounts placed in it, and their running total.
    std::vector<qint64> sums_;
    qint64 total_ = 0;

private:
    std::unique_ptr<store::PeriodRows> rows_;
    std::shared_ptr<EntryPages> pages_;
    int shown_ = 0;
};

} // namespace listwin
