/*
 * Fills the grid with a month summary read from store::monthSums. Row 0 holds headers, rows 1 to
 * months hold each month's amounts, then come the 合計 and 月平均 rows. Column 0 holds the labels,
 * columns 1 to k hold the categories and the last column holds the totals. For example, 3
 * categories over 12 months give 5 columns and 15 rows, with 合計 in row 13, 月平均 in row 14 and the
 * totals in column 4.
 */
#include "listwin/MonthSummaryFormat.h"
#include "listwin/Extraction.h"
#include "platform/ui/FlexGrid.h"
#include "store/MonthSums.h"
#include "store/Session.h"

namespace listwin {

void showMonthSummary(ui::FlexGrid& grid, store::Session& ledger, const QString& tab, const QString& category,
                      const Period& period) {
    const store::MonthSums s = store::monthSums(ledger.connection(), tab, category, period.from, period.to);
    const int k = int(s.categories.size());
    const int months = int(s.months.size());
    const int totalCol = k + 1;
    grid.setRowCount(1);
    grid.setColumnCount(k + 2);
    grid.setRowCount(months + 3);

    QStringList labels;
    for (int m = 0; m < months; ++m) labels.append(s.monthLabel(m));
    labels.append(QStringLiteral("合計"));
    labels.append(QStringLiteral("月平均"));
    // The fixed column's cells keep a wider margin than the others.
    int labelWidth = 900;
    for (const QString& l : labels) labelWidth = qMax(labelWidth, grid.cellTwipsFor(l) + 150);

    // Each amount column is at least 1000 twips wide and widens to its header, its monthly texts
    // and its total; its 月平均 row comes from s.average of the column's sum.
    auto column = [&](int col, const QString& header, auto amountOf, qint64 sum) {
        int width = qMax(1000, grid.cellTwipsFor(header));
        for (int m = 0; m < months; ++m) {
            const QString text = groupedNumber(amountOf(m));
            grid.setText(m + 1, col, text);
            width = qMax(width, grid.cellTwipsFor(text));
        }
        const QString total = groupedNumber(sum);
        grid.setText(months + 1, col, total);
        grid.setText(months + 2, col, groupedNumber(s.average(sum)));
        grid.setText(0, col, header);
        grid.setTwipsColumnWidth(col, qMax(width, grid.cellTwipsFor(total)));
        grid.setColumnAlignment(col, ui::CellAlignment::ByContent);
    };
    grid.setText(0, 0, QStringLiteral("月"));
    grid.setTwipsColumnWidth(0, labelWidth);
    grid.setColumnAlignment(0, ui::CellAlignment::Left);
    for (int m = 0; m < int(labels.size()); ++m) grid.setText(m + 1, 0, labels[m]);
    for (int i = 0; i < k; ++i)
        column(i + 1, s.categories[i], [&](int m) { return s.amounts[size_t(m)][size_t(i)]; }, s.categoryTotals[size_t(i)]);
    column(totalCol, QStringLiteral("合計"), [&](int m) { return s.monthTotals[size_t(m)]; }, s.total);
}

} // namespace listwin
