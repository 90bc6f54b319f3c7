#include "listwin/ListFormat.h"
#include "listwin/Extraction.h"
#include "listwin/TextPool.h"
#include "platform/ui/FlexGrid.h"
#include "store/PeriodRows.h"
#include "store/Session.h"
#include <vector>

namespace listwin {

namespace {

struct Header {
    const char16_t* text;
    int width;
};
constexpr Header kHeaders[] = {
    {u"日付", 900}, {u"カテゴリ", 1000}, {u"用途", 3600}, {u"金額", 1000}, {u"累計", 1000}};
constexpr int kCols = 5;

class ListFeeder : public RowFeeder {
public:
    using RowFeeder::RowFeeder;

protected:
    bool read(store::PeriodRows& rows, int n) override {
        // A part is read before the grid grows, so the view learns of it once.
        part_.clear();
        bool more = true;
        while (int(part_.size()) < n && (more = rows.next())) {
            const AmountCell amount = amounts_.cell(rows);
            total_ += amount.whole;
            part_.push_back({&dates_.text(rows.date(), dateText), &texts_.text(rows.category()),
                             &texts_.text(rows.purpose()), amount.text, groupedNumber(total_)});
        }
        const int first = model_.rowCount();
        model_.appendRows(int(part_.size()), [&](ui::GridModel& m) {
            int r = first;
            for (const Row& row : part_) {
                m.put(r, 0, *row.date);
                m.put(r, 1, *row.category);
                m.put(r, 2, *row.purpose);
                m.put(r, 3, *row.amount);
                m.put(r, 4, row.total);
                ++r;
            }
        });
        return more;
    }

private:
    // Repeated texts are kept once in the pools and the rows point at them.
    struct Row {
        const QString* date;
        const QString* category;
        const QString* purpose;
        const QString* amount;
        QString total;
    };
    std::vector<Row> part_;
    TextPool dates_, texts_;
    AmountTexts amounts_;
    qint64 total_ = 0;
};

} // namespace

std::unique_ptr<RowFeeder> startList(ui::FlexGrid& grid, store::Session& ledger, const QString& tab,
                                     const QString& category, const Period& period) {
    auto rows = store::periodRows(ledger.connection(), tab, category, period.from, period.to);
    // The rows come in parts at the end: the previous extraction's go first.
    grid.setRows(1);
    grid.setCols(kCols);
    grid.setRow(0);
    const DateColumns widths = dateColumns(grid);
    for (int col = 0; col < kCols; ++col) {
        grid.setCol(col);
        grid.setColWidth(col, col == 0 ? widths.date : col == 2 ? widths.purpose : kHeaders[col].width);
        // Amounts and totals read as numbers and go right; the date and purpose stay left.
        grid.setColAlignment(col, col == 0 || col == 2 ? 1 : 0);
        grid.setTextValue(QString::fromUtf16(kHeaders[col].text));
    }
    return std::make_unique<ListFeeder>(*grid.gridModel(), std::move(rows));
}

} // namespace listwin
