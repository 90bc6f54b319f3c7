#pragma once
#include <memory>

namespace store { class PeriodRows; }
namespace ui { class GridModel; }

namespace listwin {

// Reads an extraction into the grid a part at a time, so that the first
// screen shows at once and the rest follows while the user looks: the
// cursor stays open between parts and the running total is carried over.
// The grid has its header row 0 and the rows read so far; once the last
// entry is read, the cursor is closed and the closing rows follow.
class RowFeeder {
public:
    // Rows read per part after the first screen: a few milliseconds' work.
    static constexpr int kPart = 2000;

    RowFeeder(ui::GridModel& model, std::unique_ptr<store::PeriodRows> rows);
    virtual ~RowFeeder();
    RowFeeder(const RowFeeder&) = delete;
    RowFeeder& operator=(const RowFeeder&) = delete;

    // Reads up to n more entries. An engine failure is thrown, and the
    // feeder is then done.
    void feed(int n);
    void feedAll();
    bool done() const { return !rows_; }

protected:
    // Reads up to n entries from the cursor and appends their rows; false
    // once the cursor has no more.
    virtual bool read(store::PeriodRows& rows, int n) = 0;
    // The rows after the last entry's: one blank row unless a format says otherwise.
    virtual void appendClosingRows();

    ui::GridModel& model_;

private:
    std::unique_ptr<store::PeriodRows> rows_;
};

} // namespace listwin
