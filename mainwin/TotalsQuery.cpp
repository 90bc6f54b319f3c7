/*
 * Reads the tab's grouped totals from the ledger into the fixed-size panel, hides the rows left
 * unused, then overwrites each range row's total with the sum of the rows it names. Totals are
 * kept as digit-grouped text, so rangeTotal ungroups them before summing.
 */
#include "mainwin/TotalsQuery.h"
#include "store/Amount.h"
#include "store/PanelTotals.h"
#include <algorithm>

namespace totals {

bool rebuild(db::Connection& c, const QString& tab, const QDate& today, TotalsPanel& panel, Period* used) {
    panel = TotalsPanel{};
    // Cleared first, so a false return or a throw from the read leaves an empty period.
    if (used) *used = Period{};
    const store::PanelTotals read = store::panelTotals(c, tab, today);
    if (read.rows.empty()) return false;
    if (used) *used = read.period;

    // Ledger rows beyond the panel's size are dropped.
    const int rows = int(std::min(read.rows.size(), panel.size()));
    for (int i = 0; i < rows; ++i) {
        const store::PanelRow& r = read.rows[size_t(i)];
        TotalsRow& row = panel[size_t(i)];
        row.name = r.name;
        row.range = r.range;
        row.bold = r.bold;
        row.total = store::groupDigits(QString::number(r.total));
    }
    for (int i = rows; i < int(panel.size()); ++i) panel[size_t(i)].visible = false;

    // Top down, so a range over an earlier aggregate row adds its computed total.
    for (int i = 0; i < rows; ++i) {
        TotalsRow& row = panel[size_t(i)];
        if (!row.range.isEmpty()) row.total = store::groupDigits(QString::number(rangeTotal(panel, row.range)));
    }
    return true;
}

qint64 rangeTotal(const TotalsPanel& panel, const QString& range) {
    const int dash = int(range.indexOf(QLatin1Char('-')));
    // With no dash, left(-1) yields the whole text, so "5" sums row 5 alone; unparsable or
    // negative starts become 0.
    const int first = std::max(0, range.left(dash).trimmed().toInt());
    int last = dash < 0 ? first : range.mid(dash + 1).trimmed().toInt();
    // An end of 99 (only a start was chosen) sums to the last row.
    last = std::min(last, int(panel.size()) - 1);
    qint64 sum = 0;
    // "3-5" adds rows 3, 4 and 5.
    for (int i = first; i <= last; ++i)
        sum += store::ungroupDigits(panel[size_t(i)].total).toLongLong();
    return sum;
}

} // namespace totals
