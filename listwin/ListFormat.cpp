#include "listwin/ListFormat.h"
#include "listwin/EntryPages.h"
#include "listwin/Extraction.h"
#include "platform/ui/FlexGrid.h"
#include "store/PeriodRows.h"
#include "store/Session.h"

namespace listwin {

namespace {

struct Header {
    const char16_t* text;
    int width;
};
constexpr Header kHeaders[] = {
    {u"日付", 900}, {u"カテゴリ", 1000}, {u"用途", 3600}, {u"金額", 1000}, {u"累計", 1000}};
constexpr int kCols = 5;

// Every entry, its amount and the running total in their own columns.
class ListShape : public EntryShape {
public:
    int columns() const override { return kCols; }
    int amountColumn(const store::PeriodRows&) const override { return 3; }
    void write(const store::PeriodRows& e, int, const QString& amount, const QString& total, SharedTexts& texts,
               QString* cells) const override {
        cells[0] = texts.date(e.date());
        cells[1] = texts.text(e.category());
        cells[2] = texts.text(e.purpose());
        cells[3] = amount;
        cells[4] = total;
    }
};

} // namespace

std::unique_ptr<RowFeeder> startList(ui::FlexGrid& grid, store::Session& ledger, const QString& tab,
                                     const QString& category, const Period& period) {
    auto rows = store::periodRows(ledger.connection(), tab, category, period.from, period.to);
    // The rows come in parts at the end: the previous extraction's go first.
    grid.setRowCount(1);
    grid.setColumnCount(kCols);
    grid.setCurrentRow(0);
    const DateColumns widths = dateColumns(grid);
    for (int col = 0; col < kCols; ++col) {
        grid.setCurrentColumn(col);
        grid.setTwipsColumnWidth(col, col == 0 ? widths.date : col == 2 ? widths.purpose : kHeaders[col].width);
        // Amounts and totals read as numbers and go right; the date and purpose stay left.
        grid.setColumnAlignment(col, col == 0 || col == 2 ? ui::CellAlignment::Left : ui::CellAlignment::ByContent);
        grid.setCurrentText(QString::fromUtf16(kHeaders[col].text));
    }
    auto pages = std::make_shared<EntryPages>(ledger, tab, category, period.to, std::make_shared<ListShape>());
    return std::make_unique<RowFeeder>(*grid.gridModel(), std::move(rows), std::move(pages), kCols);
}

} // namespace listwin
