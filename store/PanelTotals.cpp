#include "store/PanelTotals.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "store/Amount.h"
#include "store/Sql.h"
#include "store/Summary.h"
#include <functional>

namespace store {

namespace {

// The sums from the kept summary; a read-only ledger from before the summary
// has none, and its entries are summed instead.
db::Recordset keptOrCounted(db::Connection& c, const std::function<db::Recordset()>& kept, const QString& counted,
                            const QVariantList& params) {
    try {
        return kept();
    } catch (const db::DbError&) {
        if (summary::present(c)) throw;
        return c.query(counted, params);
    }
}

// The engine compares names ignoring trailing blanks; the panel does too,
// so a sum grouped under "食費 " still finds the row "食費".
QString key(const QString& name) {
    int n = int(name.size());
    while (n > 0 && name[n - 1] == QLatin1Char(' ')) --n;
    return name.left(n);
}

// Below this many entries in the months a period cuts, summing them all
// costs less than taking the months' kept sums apart.
constexpr qint64 kFewEntries = 10000;

} // namespace

PanelTotals panelTotals(db::Connection& c, const QString& tab, const QDate& today) {
    PanelTotals out;
    const db::Recordset cats = c.query(sql::kSelectPanelCategories, {tab});
    if (cats.eof()) return out;

    AccountingPeriod& period = out.period;
    if (isYes(cats.field(4))) {
        const db::Recordset tool = c.query(sql::kSelectClosingDay, {tab});
        period = monthlyPeriod(today, closingDay(tool.eof() ? std::nullopt : std::optional(tool.text(0))));
    }

    for (db::Recordset r = cats; !r.eof() && int(out.rows.size()) < kPanelRows; r.moveNext()) {
        PanelRow row;
        row.name = r.text(0);
        const QVariant start = r.field(1);
        if (!start.isNull() && r.text(1) != QLatin1String("99")) {
            row.range = r.text(1) + QLatin1Char('-') + r.text(2);
            row.bold = true;
        }
        // A collecting category is bold but totals its own entries.
        if (isYes(r.field(3))) row.range.clear();
        out.rows.push_back(row);
    }

    if (period.kind == AccountingPeriod::Kind::All) {
        const db::Recordset clear = c.query(sql::kSelectLatestClear, {tab});
        if (!clear.eof()) {
            period.kind = AccountingPeriod::Kind::Since;
            period.start = clear.text(0);
        }
    }

    db::Recordset sums;
    // Whole months come from the kept summary; a bound that is not eight
    // digits sums the entries.
    static const QString sumAll = summary::sumAllStatement();
    switch (period.kind) {
    case AccountingPeriod::Kind::All:
        sums = keptOrCounted(c, [&] { return c.query(sumAll, {tab}); }, sql::kSumAll, {tab});
        break;
    case AccountingPeriod::Kind::Month:
        if (summary::wholeDate(period.start) && summary::wholeDate(period.end))
            sums = keptOrCounted(c, [&] { return summary::sumBetween(c, tab, period.start, period.end, kFewEntries); },
                                 sql::kSumMonth,
                                 {tab, period.start, period.end});
        else
            sums = c.query(sql::kSumMonth, {tab, period.start, period.end});
        break;
    case AccountingPeriod::Kind::Since:
        if (summary::wholeDate(period.start))
            sums = keptOrCounted(c, [&] { return summary::sumBetween(c, tab, period.start); }, sql::kSumSince,
                                 {tab, period.start});
        else
            sums = c.query(sql::kSumSince, {tab, period.start});
        break;
    }
    for (; !sums.eof(); sums.moveNext()) {
        const QString name = key(sums.text(0));
        // The first row of that name takes the sum; names without a row are passed over.
        for (PanelRow& row : out.rows) {
            if (key(row.name) == name) {
                row.total = wholeAmount(sums.field(1));
                break;
            }
        }
    }
    return out;
}

} // namespace store
