// The engine alone: the statements of the catalogue the windows lean on.
#include "bench/BenchLedger.h"
#include "bench/Registry.h"
#include "platform/db/Connection.h"
#include "store/AccountingPeriod.h"
#include "store/EntryPager.h"
#include "store/Ledger.h"
#include "store/PasswordHash.h"
#include "store/Sql.h"
#include "store/Summary.h"
#include <QTextStream>
#include <cstdio>

namespace bench {

namespace {

// The last whole month of the ledger: about 5,000 home entries at 1M.
struct Month {
    // from and to are day texts; to is exclusive.
    QString from, to;  // to: the first day of the next month
};
// Steps back one month from the first of the last day's month. A last day of 17 March gives from =
// 1 February and to = 1 March, so a month still running is never measured.
Month lastWholeMonth(db::Connection& c) {
    const QDate d = lastDay(c);
    const QDate first = QDate(d.year(), d.month(), 1).addMonths(-1);
    return {dayText(first), dayText(first.addMonths(1))};
}

// The first field of the statement's first row for tab.
QString latestClear(db::Connection& c, const QString& tab) {
    return c.query(sql::kSelectLatestClear, {tab}).text(0);
}

// Runs the statement once per benchmark iteration. The rows counter keeps the record count of the
// last run, so a result of 0 rows is visible next to the time.
void query(benchmark::State& st, db::Connection& c, const QString& sql, const QVariantList& params) {
    int rows = 0;
    for (auto _ : st) rows = c.query(sql, params).recordCount();
    st.counters["rows"] = rows;
}

} // namespace

// The second argument to add is the target in ms; 0 leaves the target column blank in the final
// table. Each body opens its connection through ledger(s) before the timed loop, so opening is not
// in the figure.
void addEngineBenchmarks() {
    add("engine: month totals (sumMonth)", 2, [](benchmark::State& st, const Size& s) {
        auto c = ledger(s);
        const Month m = lastWholeMonth(*c);
        // The home tab has no closing day, so its calendar month is bounded by m.from and m.to.
        query(st, *c, sql::kSumMonth, {kHomeTab, m.from, m.to});
    });
    add("engine: all-time totals (summary)", 2, [](benchmark::State& st, const Size& s) {
        auto c = ledger(s);
        query(st, *c, store::summary::sumAllStatement(), {kHomeTab});
    });
    // The work tab's month between closing days (the 26th to the 25th):
    // two months cut by a bound.
    add("engine: month totals, closing on the 25th (summary)", 2, [](benchmark::State& st, const Size& s) {
        auto c = ledger(s);
        const store::AccountingPeriod p = store::monthlyPeriod(lastDay(*c), 25, 1);
        int rows = 0;
        // sumBetween is a store call rather than a statement, so it is timed directly instead of
        // through query().
        for (auto _ : st) rows = store::summary::sumBetween(*c, kWorkTab, p.start, p.end, 10000).recordCount();
        st.counters["rows"] = rows;
    });
    // The same read from the entries alone, as before the kept sums served months.
    add("engine: month totals, closing on the 25th (entries)", 0, [](benchmark::State& st, const Size& s) {
        auto c = ledger(s);
        const store::AccountingPeriod p = store::monthlyPeriod(lastDay(*c), 25, 1);
        // The same period as the benchmark above, so the two figures compare the kept sums with a
        // read of the entries.
        query(st, *c, sql::kSumMonth, {kWorkTab, p.start, p.end});
    });
    add("engine: since-clear totals (summary)", 2, [](benchmark::State& st, const Size& s) {
        auto c = ledger(s);
        // Looked up once, outside the timed loop; only the totals from that marker are measured.
        const QString from = latestClear(*c, kPocketTab);
        int rows = 0;
        for (auto _ : st) rows = store::summary::sumBetween(*c, kPocketTab, from).recordCount();
        st.counters["rows"] = rows;
    });
    add("engine: chart sums of a year (largest tab)", 0, [](benchmark::State& st, const Size& s) {
        auto c = ledger(s);
        // The whole calendar year before the ledger's last day.
        const QString y = QString::number(lastDay(*c).year() - 1);
        query(st, *c, sql::kSelectChartSums, {kHomeTab, y + QStringLiteral("0101"), y + QStringLiteral("1231"), 6});
    });
    add("engine: latest clear, tab with markers", 1, [](benchmark::State& st, const Size& s) {
        auto c = ledger(s);
        // The pocket tab has a marker each quarter; the next benchmark runs the same statement on
        // the home tab, which has none.
        query(st, *c, sql::kSelectLatestClear, {kPocketTab});
    });
    add("engine: latest clear, tab without", 1, [](benchmark::State& st, const Size& s) {
        auto c = ledger(s);
        query(st, *c, sql::kSelectLatestClear, {kHomeTab});
    });
    add("engine: purpose list of 10,000", 5, [](benchmark::State& st, const Size& s) {
        auto c = ledger(s);
        query(st, *c, sql::kSelectPurposes, {kHomeTab, kBigPoolCategory});
    });
    // What start-up pays before any window: the file's check and the indexes.
    add("engine: open the ledger (openLedger)", 0, [](benchmark::State& st, const Size& s) {
        // Each iteration opens the file anew; DoNotOptimize keeps the result from being discarded
        // unused.
        for (auto _ : st) benchmark::DoNotOptimize(store::openLedger(ledgerPath(s)));
    });
    // A recordset read the way a window reads it: every field of every row.
    add("engine: recordset walk of a month", 20, [](benchmark::State& st, const Size& s) {
        auto c = ledger(s);
        const Month m = lastWholeMonth(*c);
        qint64 chars = 0;
        int rows = 0;
        for (auto _ : st) {
            db::Recordset rs = c->query(sql::kSelectList, {kHomeTab, m.from, m.to});
            rows = rs.recordCount();
            // Reads the first four fields of every row as text; chars goes to DoNotOptimize, so
            // the reads cannot be dropped.
            for (; !rs.eof(); rs.moveNext())
                for (int i = 0; i < 4; ++i) chars += rs.text(i).size();
        }
        benchmark::DoNotOptimize(chars);
        st.counters["rows"] = rows;
    });
    // Slow on purpose: what one guess at the start-up password costs (the
    // ledger's size plays no part).
    add("password: checking one typed password", 0, [](benchmark::State& st, const Size&) {
        const QString stored = *store::password::hash(QStringLiteral("kakeibo2026"));
        bool right = false;
        // The typed password differs from the stored one, so each iteration measures a rejected
        // guess.
        for (auto _ : st) right = store::password::matches(stored, QStringLiteral("kakeibo2025"));
        benchmark::DoNotOptimize(right);
    });
}

void explainPlans(const Size& s) {
    auto c = ledger(s);
    const Month m = lastWholeMonth(*c);
    // The calendar year of the last whole month, built from the first four characters of its day
    // text.
    const QString yearFrom = m.from.left(4) + QStringLiteral("0101"), yearTo = m.from.left(4) + QStringLiteral("1231");
    const struct {
        const char* name;
        QString sql;
        QVariantList params;
    } hot[] = {
        {"kSumMonth", sql::kSumMonth, {kHomeTab, m.from, m.to}},
        {"summary::sumAllStatement", store::summary::sumAllStatement(), {kHomeTab}},
        {"kSelectLatestClear", sql::kSelectLatestClear, {kHomeTab}},
        {"kSelectPurposes", sql::kSelectPurposes, {kHomeTab, kBigPoolCategory}},
        {"kSelectPurpose", sql::kSelectPurpose, {kHomeTab, kBigPoolCategory, QStringLiteral("市場")}},
        {"kSelectList", sql::kSelectList, {kHomeTab, yearFrom, yearTo}},
        {"kSelectListOfCategory", sql::kSelectListOfCategory, {kHomeTab, kBigPoolCategory, yearFrom, yearTo}},
        {"kSelectListFrom", sql::kSelectListFrom, {kHomeTab, yearFrom, yearTo, yearFrom, 0}},
        {"kSelectChartSums", sql::kSelectChartSums, {kHomeTab, yearFrom, yearTo, 6}},
    };
    QTextStream out(stdout);
    out << "Query plans on the " << s.label << " ledger:\n";
    for (const auto& q : hot) {
        out << "  sql::" << q.name << "\n";
        // EXPLAIN QUERY PLAN returns SQLite's plan rows; column 3 is the detail text, and a detail
        // starting with SCAN, which walks a whole table or index, is flagged.
        const db::Recordset plan = c->query(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql, q.params);
        for (db::Recordset r = plan; !r.eof(); r.moveNext())
            out << "    " << r.text(3) << (r.text(3).startsWith(QLatin1String("SCAN")) ? "   <- NO INDEX" : "") << "\n";
    }
    // The correction window's pager, its values all NULL (its statements use plain "?").
    for (const QString& q : store::EntryPager::statements()) {
        // simplified() puts the statement on one line, and left(90) shortens it for the heading.
        out << "  EntryPager: " << q.simplified().left(90) << "\n";
        // One NULL per '?' placeholder: a statement with three '?' gets three null values, enough
        // for the plan to be prepared.
        const QVariantList nulls(q.count(QLatin1Char('?')), QVariant());
        const db::Recordset plan = c->query(QStringLiteral("EXPLAIN QUERY PLAN ") + q, nulls);
        for (db::Recordset r = plan; !r.eof(); r.moveNext()) out << "    " << r.text(3) << "\n";
    }
    out.flush();
}

} // namespace bench
