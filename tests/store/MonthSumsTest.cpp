/*
 * Checks store::monthSums, which groups one tab's entries between two yyyyMMdd bounds into rows
 * per month and columns per category, with per-month and per-category totals. Months start on the
 * tab's closing day, and a month key is yyyyMM followed by that day, so calendar months use day 1.
 * The parameterized suite builds 400 seeded random entries, sums them on its own by the same month
 * rule and compares every cell, both with the summary data and after store::summary::drop removes
 * it.
 */
#include "store/MonthSums.h"
#include "platform/db/Transaction.h"
#include "store/Summary.h"
#include "tests/support/TempLedger.h"
#include <QDate>
#include <map>
#include <random>

namespace {

using Sums = std::vector<std::vector<qint64>>;

class MonthSumsTest : public LedgerTest {
protected:
    // Every query reads the 家計 tab; an empty category asks for all of the tab's categories.
    store::MonthSums sums(const QString& from, const QString& to, const QString& category = {}) {
        return store::monthSums(db(), "家計", category, from, to);
    }
};

TEST_F(MonthSumsTest, CalendarMonthsWithAggregatesTotalsAndAverages) {
    addChartSample();
    const store::MonthSums s = sums("20240101", "20240331");
    EXPECT_EQ(s.closingDay, 1);
    EXPECT_EQ(s.months, QStringList({"20240101", "20240201", "20240301"}));
    EXPECT_EQ(s.monthLabel(0), "2024.01");
    EXPECT_EQ(s.categories, QStringList({"食費", "日用品", "小計", "雑費", "返金"}));
    EXPECT_EQ(s.aggregate, std::vector<bool>({false, false, true, false, false}));
    // An entry filed under the aggregate row, or under a category the tab
    // lacks, counts nowhere, as on the totals panel.
    EXPECT_EQ(s.amounts, Sums({{3500, 800, 4300, 0, 0}, {0, 0, 0, 0, 0}, {300, 0, 300, 0, -1200}}));
    // Month and grand totals leave out the aggregate column: March is 300 + (-1200) = -900, and
    // the total is 3800 + 800 + 0 - 1200 = 3400.
    EXPECT_EQ(s.monthTotals, std::vector<qint64>({4300, 0, -900}));
    EXPECT_EQ(s.categoryTotals, std::vector<qint64>({3800, 800, 4600, 0, -1200}));
    EXPECT_EQ(s.total, 3400);
    // Averages divide by the three months and round to the nearest: 3800 / 3 = 1266.7 gives 1267.
    EXPECT_EQ(s.average(3800), 1267);
    EXPECT_EQ(s.average(-1200), -400);

    const store::MonthSums one = sums("20240101", "20240331", "小計");
    EXPECT_EQ(one.categories, QStringList({"小計"}));
    EXPECT_EQ(one.amounts, Sums({{4300}, {0}, {300}}));
    EXPECT_EQ(one.total, 4600);
}

TEST_F(MonthSumsTest, BoundsThatAreNotDatesGiveNoMonth) {
    addChartSample();
    for (const auto& [from, to] : std::vector<std::pair<QString, QString>>{
             {"20240101", ""}, {"2024", "20240331"}, {"20240331", "20240101"}, {"20241301", "20241331"}}) {
        const store::MonthSums s = sums(from, to);
        EXPECT_TRUE(s.months.isEmpty()) << from.toStdString() << "~" << to.toStdString();
        EXPECT_EQ(s.categories.size(), 5);
        EXPECT_EQ(s.total, 0);
    }
    // An empty start is the first entry's month.
    EXPECT_EQ(sums("", "20240331").months.size(), 3);
}

TEST_F(MonthSumsTest, LabelsOfAccountingMonths) {
    clearBooks();
    addTab("家計");
    addCategory("家計", "食費", 99, 99, false, true);
    setClosingDay("家計", "25");
    const store::MonthSums s = sums("20240110", "20240305");
    EXPECT_EQ(s.closingDay, 25);
    // With closing day 25, 10 January belongs to the month that began 2023-12-25 and 5 March to
    // the one that began 2024-02-25.
    EXPECT_EQ(s.months, QStringList({"20231225", "20240125", "20240225"}));
    EXPECT_EQ(s.monthLabel(0), "2023.12.25～01.24");
    EXPECT_EQ(s.monthLabel(2), "2024.02.25～03.24");
}

struct Case {
    const char* name;
    const char* closingDay; // nullptr: no monthly closing
    const char* from;
    const char* to;
    bool kept;
};

class MonthSumsAgainstEntries : public MonthSumsTest, public ::testing::WithParamInterface<Case> {};

// Whatever the cut of the months, every cell is the sum of exactly the
// entries of its accounting month within the period.
TEST_P(MonthSumsAgainstEntries, EveryCellIsTheSumOfItsEntries) {
    const Case& c = GetParam();
    clearBooks();
    addTab("家計");
    addTab("他");
    const QStringList names = {"食費", "日用品", "交通費"};
    for (const QString& n : names) addCategory("家計", n, 99, 99, false, c.closingDay != nullptr);
    // The aggregate 計 spans category positions 0 to 2, so expected column 3 adds every entry a
    // second time.
    addCategory("家計", "計", 0, 2);
    if (c.closingDay) setClosingDay("家計", c.closingDay);

    struct Entry {
        QString date, category;
        qint64 amount;
    };
    std::vector<Entry> entries;
    // The fixed seed keeps the 400 entries the same on every run: dates over 480 days from
    // 2023-01-01, amounts from -500 to 4499.
    std::mt19937 rng(7);
    const QDate start(2023, 1, 1);
    for (int i = 0; i < 400; ++i) {
        const QDate d = start.addDays(int(rng() % 480));
        entries.push_back({d.toString("yyyyMMdd"), names[int(rng() % 3)], qint64(rng() % 5000) - 500});
    }
    // Day 31 of a short month and a day past a closing day of 31, as text dates.
    entries.push_back({"20230231", "食費", 77});
    entries.push_back({"20230431", "交通費", 55});
    {
        // One commit for them all: a durable commit per entry takes seconds.
        db::Transaction tx(db());
        for (const Entry& e : entries) addEntry(e.date, "家計", e.category, "x", e.amount);
        tx.commit();
    }
    // Both carry 100000, so counting either one, from another tab or with a seven-character date,
    // would break the expected sums.
    addEntry("20230510", "他", "食費", "another tab", 100000);
    addEntry("2023051", "家計", "食費", "not a whole date", 100000);
    if (!c.kept) store::summary::drop(db());

    const store::MonthSums s = sums(c.from, c.to);
    ASSERT_FALSE(s.months.isEmpty());
    const int day = s.closingDay;
    Sums expected(size_t(s.months.size()), std::vector<qint64>(4, 0));
    for (const Entry& e : entries) {
        // Bounds compare as text, which orders whole yyyyMMdd dates and keeps impossible ones such
        // as 20230231 in place.
        if (e.date < QString(c.from) || e.date > QString(c.to)) continue;
        QDate month(e.date.left(4).toInt(), e.date.mid(4, 2).toInt(), 1);
        // A day before the closing day belongs to the previous month: with day 25, 20230310 falls
        // in the month keyed 20230225; with day 1 no entry moves.
        if (e.date.mid(6, 2).toInt() < day) month = month.addMonths(-1);
        const int row = int(s.months.indexOf(month.toString("yyyyMM") + QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'))));
        ASSERT_GE(row, 0) << e.date.toStdString();
        expected[size_t(row)][size_t(names.indexOf(e.category))] += e.amount;
        expected[size_t(row)][3] += e.amount;
    }
    EXPECT_EQ(s.amounts, expected);
    qint64 total = 0;
    for (const auto& row : expected) total += row[3];
    EXPECT_EQ(s.total, total);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonthSumsAgainstEntries,
    ::testing::Values(Case{"CalendarYear", nullptr, "20230101", "20231231", true},
                      Case{"CalendarCutBounds", nullptr, "20230215", "20240210", true},
                      Case{"WithinOneMonth", nullptr, "20230305", "20230320", true},
                      Case{"Closing25", "25", "20230101", "20231231", true},
                      Case{"Closing10CutBounds", "10", "20230215", "20240431", true},
                      Case{"Closing16", "16", "20230301", "20230931", true},
                      Case{"Closing31", "31", "20230101", "20231231", true},
                      Case{"Closing25WithinOneMonth", "25", "20230420", "20230428", true},
                      Case{"WithoutSummary", "25", "20230215", "20240210", false},
                      Case{"CalendarWithoutSummary", nullptr, "20230101", "20231231", false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
