#include "listwin/TableFormat.h"
#include "listwin/Extraction.h"
#include "listwin/TextPool.h"
#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "platform/ui/FlexGrid.h"
#include "store/Sql.h"
#include <string>
#include <unordered_map>
#include <vector>

namespace listwin {

namespace {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using ColumnMap = std::unordered_map<std::string, int, StringHash, std::equal_to<>>;

int columnOf(const ColumnMap& columns, std::string_view name) {
    const auto it = columns.find(name);
    return it == columns.end() ? -1 : it->second;
}

// Repeated texts are kept once in pools; the rows point at them.
struct ShownRow {
    const QString* date;
    const QString* purpose;
    int column;
    const QString* amount;
    QString total;
};

} // namespace

void fillTable(ui::FlexGrid& grid, db::Connection& c, const QString& tab, const Period& period) {
    // The lowest ID wins when several categories are collecting ones.
    const db::Recordset collecting = c.query(sql::kSelectCollecting, {tab});
    const QString collectingName = collecting.eof() ? QString() : collecting.text(0);

    QStringList headers = {QStringLiteral("日付"), QStringLiteral("用途")};
    {
        db::Rows ordinary(c, sql::kSelectOrdinaryCategories, {tab});
        while (ordinary.next()) headers.append(ordinary.text(0));
    }
    const int k = int(headers.size()) - 2;
    headers.append(QStringLiteral("累計"));
    const int totalCol = k + 2;

    if (grid.Cols() != k + 3) grid.setRows(1); // as in fillList: no previous rows to move
    grid.setCols(k + 3);
    grid.setRow(0);
    const DateColumns widths = dateColumns(grid);
    for (int col = 0; col <= totalCol; ++col) {
        grid.setCol(col);
        grid.setColWidth(col, col == 1 ? widths.purpose : col == 0 ? widths.date : 1000);
        grid.setColAlignment(col, col <= 1 ? 1 : 0);
        grid.setTextValue(headers[col]);
    }
    if (k == 0) {
        grid.setRows(2);
        return;
    }

    // Target columns by exact text, the leftmost of equal headers, 累計 included.
    ColumnMap columns;
    for (int col = totalCol; col >= 2; --col) columns[headers[col].toStdString()] = col;
    const int collectingCol = collectingName.isEmpty() ? -1 : columnOf(columns, collectingName.toStdString());

    db::Rows rows(c, sql::kSelectTable, {tab, period.from, period.to});
    std::vector<ShownRow> shown;
    TextPool dates, purposes;
    AmountTexts amounts;
    int n = 0;
    qint64 total = 0;
    while (rows.next()) {
        ++n;
        int col = columnOf(columns, rows.bytes(2));
        if (col < 0) col = collectingCol;
        if (col < 0) continue;
        const AmountCell amount = amounts.cell(rows, 3);
        total += amount.whole;
        shown.push_back({&dates.text(rows.bytes(0), dateText), &purposes.text(rows.bytes(1)), col, amount.text,
                         groupedNumber(total)});
    }

    grid.setRows(n + 2);
    ui::GridModel& model = *grid.gridModel();
    int r = 1;
    for (const ShownRow& s : shown) {
        model.setText(r, s.column, *s.amount);
        model.setText(r, totalCol, s.total);
        model.setText(r, 0, *s.date);
        model.setText(r, 1, *s.purpose);
        ++r;
    }
}

} // namespace listwin
