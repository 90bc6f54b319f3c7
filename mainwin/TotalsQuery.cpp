#include "mainwin/TotalsQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "store/AccountingMonth.h"
#include "store/Amount.h"
#include "store/Sql.h"
#include "store/Summary.h"
#include <algorithm>

namespace totals {

namespace {

// The sums from the kept summary; a read-only ledger from before the summary
// has none, and its entries are summed instead (the first parameters bind alike).
db::Recordset keptOrCounted(db::Connection& c, const QString& kept, const QString& counted, const QVariantList& params) {
    try {
        return c.query(kept, params);
    } catch (const db::DbError&) {
        if (store::summary::present(c)) throw;
        return c.query(counted, params.mid(0, 2));
    }
}

// The engine compares names ignoring trailing blanks; the panel does too,
// so a sum grouped under "食費 " still finds the row "食費".
QString key(const QString& name) {
    int n = int(name.size());
    while (n > 0 && name[n - 1] == QLatin1Char(' ')) --n;
    return name.left(n);
}

} // namespace

bool rebuild(db::Connection& c, const QString& tab, const QDate& today, TotalsPanel& panel, Period* used) {
    panel = TotalsPanel{};
    if (used) *used = Period{};

    const db::Recordset cats = c.query(sql::kSelectPanelCategories, {tab});
    if (cats.eof()) return false;

    Period period;
    if (store::isYes(cats.field(4))) {
        const db::Recordset tool = c.query(sql::kSelectClosingDay, {tab});
        period = monthlyPeriod(today, closingDay(tool.eof() ? std::nullopt : std::optional(tool.text(0))));
    }

    // The panel has twenty rows; further categories have no place in it.
    int rows = 0;
    for (db::Recordset r = cats; !r.eof() && rows < int(panel.size()); r.moveNext(), ++rows) {
        TotalsRow& row = panel[size_t(rows)];
        row.name = r.text(0);
        const QVariant start = r.field(1);
        if (!start.isNull() && r.text(1) != QLatin1String("99")) {
            row.range = r.text(1) + QLatin1Char('-') + r.text(2);
            row.bold = true;
        }
        // A collecting category is bold but totals its own entries.
        if (store::isYes(r.field(3))) row.range.clear();
    }
    for (int i = rows; i < int(panel.size()); ++i) panel[size_t(i)].visible = false;

    if (period.kind == Period::Kind::All) {
        const db::Recordset clear = c.query(sql::kSelectLatestClear, {tab});
        if (!clear.eof()) {
            period.kind = Period::Kind::Since;
            period.start = clear.text(0);
        }
    }
    if (used) *used = period;

    db::Recordset sums;
    // All time and since a marker read the kept summary; a marker with a
    // date that is not eight digits sums its entries, as does a month.
    static const QString sumAll = store::summary::sumAllStatement();
    static const QString sumSince = store::summary::sumSinceStatement();
    switch (period.kind) {
    case Period::Kind::All: sums = keptOrCounted(c, sumAll, sql::kSumAll, {tab}); break;
    case Period::Kind::Month: sums = c.query(sql::kSumMonth, {tab, period.start, period.end}); break;
    case Period::Kind::Since:
        if (store::summary::wholeDate(period.start)) {
            const QString month = period.start.left(6);
            sums = keptOrCounted(c, sumSince, sql::kSumSince, {tab, period.start, month, month + QStringLiteral("99")});
        } else {
            sums = c.query(sql::kSumSince, {tab, period.start});
        }
        break;
    }
    for (; !sums.eof(); sums.moveNext()) {
        const QString name = key(sums.text(0));
        // The first row of that name takes the sum; names without a row are passed over.
        for (int i = 0; i < rows; ++i) {
            if (key(panel[size_t(i)].name) == name) {
                panel[size_t(i)].total = store::groupDigits(QString::number(store::wholeAmount(sums.field(1))));
                break;
            }
        }
    }

    // Top down, so a range over an earlier aggregate row adds its computed total.
    for (int i = 0; i < rows; ++i) {
        TotalsRow& row = panel[size_t(i)];
        if (!row.range.isEmpty()) row.total = store::groupDigits(QString::number(rangeTotal(panel, row.range)));
    }
    return true;
}

qint64 rangeTotal(const TotalsPanel& panel, const QString& range) {
    const int dash = int(range.indexOf(QLatin1Char('-')));
    const int first = std::max(0, range.left(dash).trimmed().toInt());
    int last = dash < 0 ? first : range.mid(dash + 1).trimmed().toInt();
    // An end of 99 (only a start was chosen) sums to the last row.
    last = std::min(last, int(panel.size()) - 1);
    qint64 sum = 0;
    for (int i = first; i <= last; ++i)
        sum += store::ungroupDigits(panel[size_t(i)].total).toLongLong();
    return sum;
}

} // namespace totals
