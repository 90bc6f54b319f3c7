#include "listwin/ListFormat.h"
#include "listwin/Extraction.h"
#include "listwin/TextPool.h"
#include "platform/db/Rows.h"
#include "platform/ui/FlexGrid.h"
#include "store/Sql.h"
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

} // namespace

void fillList(ui::FlexGrid& grid, db::Connection& c, const QString& tab, const QString& category,
                          const Period& period) {
    // A change of column count would move every cell of the previous
    // extraction's rows: drop them first, down to the header row.
    if (grid.Cols() != kCols) grid.setRows(1);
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

    db::Rows rows = category.isEmpty()
        ? db::Rows(c, sql::kSelectList, {tab, period.from, period.to})
        : db::Rows(c, sql::kSelectListOfCategory, {tab, category, period.from, period.to});

    // The row count is set once, so the rows are read before the grid grows.
    // Repeated texts are kept once in the pools and the rows point at them.
    struct Row {
        const QString* date;
        const QString* category;
        const QString* purpose;
        const QString* amount;
        QString total;
    };
    std::vector<Row> entries;
    TextPool dates, texts;
    AmountTexts amounts;
    qint64 total = 0;
    while (rows.next()) {
        const AmountCell amount = amounts.cell(rows, 3);
        total += amount.whole;
        entries.push_back({&dates.text(rows.bytes(0), dateText), &texts.text(rows.bytes(1)),
                        &texts.text(rows.bytes(2)), amount.text, groupedNumber(total)});
    }

    grid.setRows(int(entries.size()) + 2);
    ui::GridModel& model = *grid.gridModel();
    int r = 1;
    for (const Row& row : entries) {
        model.setText(r, 0, *row.date);
        model.setText(r, 1, *row.category);
        model.setText(r, 2, *row.purpose);
        model.setText(r, 3, *row.amount);
        model.setText(r, 4, row.total);
        ++r;
    }
}

} // namespace listwin
