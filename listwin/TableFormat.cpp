#include "listwin/TableFormat.h"
#include "listwin/EntryPages.h"
#include "listwin/Extraction.h"
#include "platform/ui/FlexGrid.h"
#include "store/PeriodRows.h"
#include "store/Session.h"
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

// The last row: "合計", each category column's sum and the grand total
// under 累計 (sums has a slot per column; the 累計 column's is not read).
void appendTotalRow(ui::GridModel& model, const std::vector<qint64>& sums, qint64 total) {
    const int totalCol = int(sums.size()) - 1;
    const int r = model.rowCount();
    model.appendRows(1, [&](ui::GridModel& m) {
        m.put(r, 0, QStringLiteral("合計"));
        for (int col = 2; col < totalCol; ++col) m.put(r, col, groupedNumber(sums[size_t(col)]));
        m.put(r, totalCol, groupedNumber(total));
    });
}

// An entry's amount in its category's column (else the collecting one's),
// the running total under 累計.
class TableShape : public EntryShape {
public:
    TableShape(ColumnMap columns, int collectingCol, int totalCol)
        : columns_(std::move(columns)), collectingCol_(collectingCol), totalCol_(totalCol) {}
    int columns() const override { return totalCol_ + 1; }
    int amountColumn(const store::PeriodRows& e) const override {
        const int col = columnOf(columns_, e.category());
        return col < 0 ? collectingCol_ : col;
    }
    void write(const store::PeriodRows& e, int column, const QString& amount, const QString& total,
               SharedTexts& texts, QString* cells) const override {
        cells[0] = texts.date(e.date());
        cells[1] = texts.text(e.purpose());
        cells[column] = amount;
        cells[totalCol_] = total;
    }

private:
    const ColumnMap columns_;
    const int collectingCol_;
    const int totalCol_;
};

class TableFeeder : public RowFeeder {
public:
    using RowFeeder::RowFeeder;

protected:
    void appendClosingRows() override { appendTotalRow(model_, sums_, total_); }
};

} // namespace

std::unique_ptr<RowFeeder> startTable(ui::FlexGrid& grid, store::Session& ledger, const QString& tab,
                                      const Period& period) {
    const QString collectingName = store::collectingCategory(ledger.connection(), tab);
    QStringList headers = {QStringLiteral("日付"), QStringLiteral("用途")};
    headers.append(store::ordinaryCategories(ledger.connection(), tab));
    const int k = int(headers.size()) - 2;
    headers.append(QStringLiteral("累計"));
    const int totalCol = k + 2;
    // Without ordinary categories no entry is read.
    auto rows = k == 0 ? nullptr : store::periodRows(ledger.connection(), tab, QString(), period.from, period.to);

    // The rows come in parts at the end: the previous extraction's go first.
    grid.setRowCount(1);
    grid.setColumnCount(k + 3);
    grid.setCurrentRow(0);
    const DateColumns widths = dateColumns(grid);
    for (int col = 0; col <= totalCol; ++col) {
        grid.setCurrentColumn(col);
        grid.setTwipsColumnWidth(col, col == 1 ? widths.purpose : col == 0 ? widths.date : 1000);
        grid.setColumnAlignment(col, col <= 1 ? ui::CellAlignment::Left : ui::CellAlignment::ByContent);
        grid.setCurrentText(headers[col]);
    }

    // Target columns by exact text, the leftmost of equal headers, 累計 included.
    ColumnMap columns;
    for (int col = totalCol; col >= 2; --col) columns[headers[col].toStdString()] = col;
    const int collectingCol = collectingName.isEmpty() ? -1 : columnOf(columns, collectingName.toStdString());
    if (k == 0) appendTotalRow(*grid.gridModel(), std::vector<qint64>(size_t(totalCol) + 1, 0), 0);
    auto shape = std::make_shared<TableShape>(std::move(columns), collectingCol, totalCol);
    auto pages = std::make_shared<EntryPages>(ledger, tab, QString(), period.to, std::move(shape));
    return std::make_unique<TableFeeder>(*grid.gridModel(), std::move(rows), std::move(pages), totalCol + 1);
}

} // namespace listwin
