/*
 * Checks chartSums, which totals one tab's entries per category and per month, or per day when the
 * period lies within one month. The fixture adds the chart sample plus entries just before and
 * just after the first quarter of 2024, and one under another tab, so period and tab bounds show
 * in the totals. Tests cover the collecting category, a single chosen category, empty periods and
 * bounds that are not dates. They also check that a kept summary agrees with a recount from
 * entries and that both queries are served from an index.
 */
#include "store/ChartSums.h"
#include "store/Sql.h"
#include "store/Summary.h"
#include "platform/db/Transaction.h"
#include <random>
#include "tests/support/TempLedger.h"

namespace {

using Sums = std::vector<std::vector<qint64>>;

// The chart sample (see LedgerTest::addChartSample), with an entry on each
// side of the first quarter.
class ChartSumsTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        addChartSample();
        addEntry("20231231", "家計", "食費", "before", 9999);
        addEntry("20240401", "家計", "食費", "after", 9999);
        addEntry("20240105", "事業", "食費", "another tab", 4444);
    }
    // An empty category asks for all of the tab's categories.
    store::ChartSums sums(const QString& from, const QString& to, const QString& category = {}) {
        return store::chartSums(db(), "家計", category, from, to);
    }
};

TEST_F(ChartSumsTest, MonthsOfOrdinaryCategoriesWithTheCollectingOne) {
    const store::ChartSums s = sums("20240101", "20240331");
    EXPECT_FALSE(s.daily);
    EXPECT_TRUE(s.counted);
    EXPECT_EQ(s.categories, QStringList({"食費", "日用品", "雑費", "返金"}));
    EXPECT_EQ(s.buckets, QStringList({"202401", "202402", "202403"}));
    // amounts is indexed by category first, then bucket; each totals value is its row's sum, e.g.
    // 3500 + 0 + 300 = 3800 for 食費.
    EXPECT_EQ(s.amounts, Sums({{3500, 0, 300}, {800, 0, 0}, {5000, 0, 700}, {0, 0, -1200}}));
    EXPECT_EQ(s.totals, std::vector<qint64>({3800, 800, 5700, -1200}));
}

TEST_F(ChartSumsTest, WithoutCollectingCategoryStrayEntriesAreLeftOut) {
    // Clearing 集約 everywhere leaves no collecting category, so 雑費's whole row, 5000 and 700, came
    // from entries it collected.
    db().execute("UPDATE カテゴリ SET 集約 = 0");
    const store::ChartSums s = sums("20240101", "20240331");
    EXPECT_EQ(s.amounts, Sums({{3500, 0, 300}, {800, 0, 0}, {0, 0, 0}, {0, 0, -1200}}));
    EXPECT_EQ(s.totals, std::vector<qint64>({3800, 800, 0, -1200}));
}

TEST_F(ChartSumsTest, PeriodWithinOneMonthGoesByDay) {
    const store::ChartSums s = sums("20240301", "20240331");
    EXPECT_TRUE(s.daily);
    ASSERT_EQ(s.buckets.size(), 31);
    EXPECT_EQ(s.buckets.front(), "20240301");
    EXPECT_EQ(s.buckets.back(), "20240331");
    // Index i is 1 March plus i days: 300 on the 1st, −1200 on the 2nd, 700 on the 5th.
    std::vector<qint64> food(31, 0), misc(31, 0), refund(31, 0);
    food[0] = 300;
    refund[1] = -1200;
    misc[4] = 700;
    EXPECT_EQ(s.amounts, Sums({food, std::vector<qint64>(31, 0), misc, refund}));
    // "31" closes a shorter month.
    EXPECT_EQ(sums("20240201", "20240231").buckets.size(), 29);
}

TEST_F(ChartSumsTest, ChosenCategoryAloneAsTheListShowsIt) {
    // 小計's 5000 appears under its own name when chosen, rather than folded into 雑費.
    const store::ChartSums s = sums("20240101", "20240331", "小計");
    EXPECT_EQ(s.categories, QStringList({"小計"}));
    EXPECT_EQ(s.amounts, Sums({{5000, 0, 0}}));
    // Only 家計's 食費 inside the period counts; the two 9999 entries outside it and the 4444 under 事業
    // are left out.
    EXPECT_EQ(sums("20240101", "20240331", "食費").totals, std::vector<qint64>({3800}));
}

TEST_F(ChartSumsTest, EmptyPeriodHasItsMonthsAndNothingCounted) {
    // counted is false when no entry falls in the period, yet the buckets still list each month
    // and every total is zero.
    const store::ChartSums s = sums("20250101", "20250331");
    EXPECT_FALSE(s.counted);
    EXPECT_EQ(s.buckets, QStringList({"202501", "202502", "202503"}));
    EXPECT_EQ(s.totals, std::vector<qint64>(4, 0));
}

TEST_F(ChartSumsTest, BoundsThatAreNotDatesKeepTheEntriesOwnMonths) {
    // A long span, or typed text, is cut to the months from the first entry to the last.
    const store::ChartSums s = sums("0", "9");
    // The months run from the 20231231 entry to the 20240401 one.
    EXPECT_EQ(s.buckets, QStringList({"202312", "202401", "202402", "202403", "202404"}));
    // 食費 now takes in both 9999 entries on either side of the quarter.
    EXPECT_EQ(s.totals, std::vector<qint64>({3800 + 2 * 9999, 800, 5700, -1200}));
    EXPECT_EQ(sums("19000101", "20991231").buckets.size(), 5);
}

TEST_F(ChartSumsTest, KeptMonthsAndCutDaysGiveWhatTheEntriesSum) {
    // Entries over two years, some under a stray category, one with a
    // fraction and one without a whole date; periods cut anywhere.
    const QStringList names = {"食費", "日用品", "雑費", "返金", "交際費", "小計"};
    // A fixed seed makes the 600 entries the same on every run.
    std::mt19937 rng(11);
    {
        // The inserts share one transaction, committed before any sums are taken.
        db::Transaction tx(db());
        for (int i = 0; i < 600; ++i) {
            const QDate d = QDate(2023, 1, 1).addDays(int(rng() % 700));
            addEntry(d.toString("yyyyMMdd"), "家計", names[int(rng() % names.size())], "x", qint64(rng() % 9000) - 900);
        }
        tx.commit();
    }
    // Day 00, day 99, a seven-digit date and a fractional amount are entries the summary and the
    // recount must treat alike.
    addEntry("20230500", "家計", "食費", "day 00", 11);
    addEntry("20230599", "家計", "日用品", "day 99", 13);
    addEntry("2023051", "家計", "食費", "not a whole date", 17);
    addEntry("20230610", "家計", "食費", "fraction", 12.5);
    const struct {
        const char *from, *to, *category;
    } periods[] = {
        {"20230101", "20231231", ""}, {"20230215", "20240210", ""}, {"20230105", "20230228", ""},
        {"20230501", "20230531", ""}, {"20230401", "20230630", ""}, {"20230400", "20230699", ""},
        {"20230102", "20241130", ""}, {"20230215", "20240210", "食費"}, {"20230101", "20231231", "交際費"},
    };
    // Guards that the first pass really reads the summary; without it both passes would recount
    // and prove nothing.
    ASSERT_TRUE(store::summary::present(db()));
    std::vector<store::ChartSums> kept;
    for (const auto& p : periods) kept.push_back(sums(p.from, p.to, p.category));
    store::summary::drop(db());
    for (size_t i = 0; i < std::size(periods); ++i) {
        const auto& p = periods[i];
        SCOPED_TRACE(std::string(p.from) + "-" + p.to + " " + p.category);
        const store::ChartSums counted = sums(p.from, p.to, p.category);
        EXPECT_EQ(kept[i].buckets, counted.buckets);
        EXPECT_EQ(kept[i].categories, counted.categories);
        EXPECT_EQ(kept[i].amounts, counted.amounts);
        EXPECT_EQ(kept[i].totals, counted.totals);
        EXPECT_EQ(kept[i].counted, counted.counted);
    }
}

TEST_F(ChartSumsTest, QueriesSeekAnIndexWithoutReadingTheTable) {
    // All categories: the tab's period in the date index. One category: its
    // own stretch of the category index, narrower still.
    const struct {
        QString sql;
        QVariantList params;
        QString search;
    } cases[] = {
        {sql::kSelectChartSums, {"家計", "20240101", "20240331", 6},
         "SEARCH データ USING COVERING INDEX データ_タブ_日付順 (タブ=? AND 日付>? AND 日付<?)"},
        {sql::kSelectChartSumsOfCategory, {"家計", "20240101", "20240331", 6, "食費"},
         "SEARCH データ USING COVERING INDEX データ_タブ_カテゴリ (タブ=? AND カテゴリ=? AND 日付>? AND 日付<?)"},
    };
    for (const auto& c : cases) {
        QStringList plan;
        // Column 3 of SQLite's EXPLAIN QUERY PLAN output is each step's detail text.
        for (db::Recordset r = db().query("EXPLAIN QUERY PLAN " + c.sql, c.params); !r.eof(); r.moveNext())
            plan << r.text(3);
        EXPECT_TRUE(plan.contains(c.search)) << plan.join("\n").toStdString();
        // A SCAN step would mean reading a table or an index from end to end instead of seeking.
        for (const QString& step : plan) EXPECT_FALSE(step.startsWith("SCAN")) << step.toStdString();
    }
}

} // namespace
