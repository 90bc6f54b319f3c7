/*
 * Builds the budget column beside the totals panel and the texts its cells show. A first pass
 * matches each budget state by name to a plain row; a second pass fills each aggregate row with
 * the sum of the shown cells in its range. The passes must run in that order, because the sums
 * read the cells written by the first.
 */
#include "mainwin/BudgetColumn.h"
#include "mainwin/TotalsQuery.h"
#include "store/Budgets.h"
#include "store/Amount.h"
#include <algorithm>

namespace budgets {

namespace {

// Names match with trailing spaces dropped, so "食費  " and "食費" give one key.
QString key(const QString& name) {
    int n = int(name.size());
    while (n > 0 && name[n - 1] == QLatin1Char(' ')) --n;
    return name.left(n);
}

QString money(qint64 v) { return store::groupDigits(QString::number(v)); }

} // namespace

Column column(const TotalsPanel& panel, const store::BudgetMonth& month) {
    Column out;
    int rows = 0;
    while (rows < int(panel.size()) && panel[size_t(rows)].visible) ++rows;
    for (const store::BudgetState& s : month.states)
        for (int i = 0; i < rows; ++i) {
            const TotalsRow& row = panel[size_t(i)];
            // Only rows without a range take a budget, and only the first row whose name matches.
            if (row.range.isEmpty() && key(row.name) == key(s.category)) {
                out[size_t(i)] = {true, s.budget, s.spent, s.carried, s.left};
                break;
            }
        }
    for (int i = 0; i < rows; ++i) {
        const QString& range = panel[size_t(i)].range;
        if (range.isEmpty()) continue;
        // A range "3-5" sums rows 3 to 5 and "4" alone sums row 4; the first row is held at 0 and
        // the last is cut to the counted rows.
        const int dash = int(range.indexOf(QLatin1Char('-')));
        const int first = std::max(0, range.left(dash).trimmed().toInt());
        const int last = std::min(dash < 0 ? first : range.mid(dash + 1).trimmed().toInt(), rows - 1);
        Cell sum;
        for (int r = first; r <= last; ++r) {
            const Cell& c = out[size_t(r)];
            // Rows without a budget add nothing, and an aggregate stays hidden when none of its
            // rows has one.
            if (!c.shown) continue;
            sum.shown = true;
            sum.budget += c.budget;
            sum.spent += c.spent;
            sum.carried += c.carried;
            sum.left += c.left;
        }
        // Written in place, so a later aggregate whose range covers this row sums this sum too.
        out[size_t(i)] = sum;
    }
    return out;
}

bool any(const Column& column) {
    return std::any_of(column.begin(), column.end(), [](const Cell& c) { return c.shown; });
}

QString leftText(const Cell& cell) { return cell.shown ? money(cell.left) : QString(); }

QString tip(const Cell& cell, int daysLeft) {
    if (!cell.shown) return {};
    // Integer division: 1000 left over 3 days shows 333 per day.
    const QString perDay = daysLeft > 0 ? money(cell.left / daysLeft) : QStringLiteral("－");
    return QStringLiteral("予算　%1\n使用　%2\n繰越　%3\n残り　%4\n残り1日あたり　%5")
        .arg(money(cell.budget), money(cell.spent), money(cell.carried), money(cell.left), perDay);
}

} // namespace budgets
