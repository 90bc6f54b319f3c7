/*
 * Tests totals: closingDay turns stored closing-day text into a day number, monthlyPeriod picks
 * the period holding today, rebuild fills the TotalsPanel rows for one tab from the ledger, and
 * rangeTotal sums a range of shown rows. The TotalsTest fixture builds ledgers through LedgerTest
 * helpers and keeps rebuild's return value in has_. The cases pin down the rules: the latest clear
 * marker starts the period, only the first category decides monthly closing, aggregate rows sum a
 * range in top-down order, categories past twenty rows get no row, and sums stay exact beyond 32
 * bits.
 */
#include "mainwin/TotalsQuery.h"
#include "tests/mainwin/WindowTest.h"
#include "platform/db/Connection.h"

namespace {

const QString kTab = QStringLiteral("家計");

class TotalsTest : public LedgerTest {
protected:
    // rebuild's return value goes to has_. When period is not null, it receives the period rebuild
    // chose.
    TotalsPanel build(const QDate& today, totals::Period* period = nullptr) {
        TotalsPanel p;
        has_ = totals::rebuild(db(), kTab, today, p, period);
        return p;
    }
    // Three ordinary categories and a total over them.
    void addTotalled(bool monthly = false) {
        addCategory(kTab, QStringLiteral("食費"), 99, 99, false, monthly);
        addCategory(kTab, QStringLiteral("日用品"), 99, 99, false, monthly);
        addCategory(kTab, QStringLiteral("交通費"), 99, 99, false, monthly);
        // 合計 sums rows 0 to 2, the three categories above it, and lands in row 3.
        addCategory(kTab, QStringLiteral("合計"), 0, 2, false, monthly);
    }
    bool has_ = false;
};

} // namespace

// nullopt stands for no stored row. Only "1" to "31" in ASCII digits count as a day; anything else
// gives 1, so full-width "１０" and "2.5" both give 1.
TEST(ClosingDay, StoredTextGivesADayNumber) {
    struct Case { std::optional<QString> stored; int day; };
    const Case cases[] = {
        {std::nullopt, 1}, {QStringLiteral("25"), 25}, {QStringLiteral("5"), 5}, {QStringLiteral("31"), 31},
        // Blank, "no day chosen" and anything else that is not a day: the 1st.
        {QStringLiteral(" "), 1}, {QString(), 1}, {QStringLiteral("-1"), 1}, {QStringLiteral("abc"), 1},
        {QStringLiteral("0"), 1}, {QStringLiteral("32"), 1}, {QStringLiteral("2.5"), 1}, {QStringLiteral("１０"), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(totals::closingDay(c.stored), c.day) << (c.stored ? c.stored->toStdString() : "(no row)");
}

// The start day is included in the period and the end day is not, as the closing-day tests below
// confirm: an entry on the 25th falls in the period that starts on that day.
TEST(MonthlyPeriod, ContainsToday) {
    struct Case { QDate today; int day; const char* start; const char* end; };
    const Case cases[] = {
        // Before the closing day: the period that began last month.
        {QDate(2024, 3, 10), 25, "20240225", "20240325"},
        {QDate(2024, 3, 24), 25, "20240225", "20240325"},
        // From the closing day on: this month's closing day to next month's.
        {QDate(2024, 3, 25), 25, "20240325", "20240425"},
        {QDate(2024, 3, 28), 25, "20240325", "20240425"},
        // December runs into January; January reaches back into December.
        {QDate(2024, 12, 28), 25, "20241225", "20250125"},
        {QDate(2025, 1, 10), 25, "20241225", "20250125"},
        // Day 1 is the calendar month.
        {QDate(2024, 3, 1), 1, "20240301", "20240401"},
        {QDate(2024, 12, 31), 1, "20241201", "20250101"},
        // Day 31 in February: bounds are text, as the dates are.
        {QDate(2024, 2, 29), 31, "20240131", "20240231"},
    };
    for (const Case& c : cases) {
        const totals::Period p = totals::monthlyPeriod(c.today, c.day);
        EXPECT_EQ(p.kind, totals::Period::Kind::Month);
        EXPECT_EQ(p.start, QLatin1String(c.start)) << c.today.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(p.end, QLatin1String(c.end)) << c.today.toString(Qt::ISODate).toStdString();
    }
}

// With no categories, rebuild returns false and every row stays blank with total "0", visible and
// not bold.
TEST_F(TotalsTest, TabWithoutCategoriesKeepsTwentyEmptyRows) {
    addEntry("20240301", kTab, "食費", "x", 100);
    const TotalsPanel p = build(QDate(2024, 3, 10));
    EXPECT_FALSE(has_);
    for (const TotalsRow& r : p) {
        EXPECT_TRUE(r.name.isEmpty());
        EXPECT_EQ(r.total, "0");
        EXPECT_TRUE(r.visible);
        EXPECT_FALSE(r.bold);
    }
}

// Day 25 and today 10 March give 20240225 to 20240325. The entries of the 25th and the 10th count
// (10 + 100 = 110); the 24th and the next 25th fall outside. 合計 equals row 0 because only 食費 has
// entries.
TEST_F(TotalsTest, MonthlyClosingBeforeClosingDayCountsPeriodContainingToday) {
    addTotalled(true);
    setClosingDay(kTab, "25");
    addEntry("20240224", kTab, "食費", "前の期間", 1);
    addEntry("20240225", kTab, "食費", "締め日", 10);
    addEntry("20240310", kTab, "食費", "今日", 100);
    addEntry("20240325", kTab, "食費", "次の期間", 1000);
    totals::Period period;
    const TotalsPanel p = build(QDate(2024, 3, 10), &period);
    EXPECT_EQ(period.start, "20240225");
    EXPECT_EQ(period.end, "20240325");
    EXPECT_EQ(p[0].total, "110");
    EXPECT_EQ(p[3].total, "110");
}

// Today 28 December gives 20241225 to 20250125. 食費 counts 10 but not the 24th, 日用品 counts 100 but
// not January 25th, and 合計 comes to 110.
TEST_F(TotalsTest, MonthlyClosingFromClosingDayAndInDecember) {
    addTotalled(true);
    setClosingDay(kTab, "25");
    addEntry("20241224", kTab, "食費", "", 1);
    addEntry("20241225", kTab, "食費", "", 10);
    addEntry("20250124", kTab, "日用品", "", 100);
    addEntry("20250125", kTab, "日用品", "", 1000);
    const TotalsPanel p = build(QDate(2024, 12, 28));
    EXPECT_EQ(p[0].total, "10");
    EXPECT_EQ(p[1].total, "100");
    EXPECT_EQ(p[3].total, "110");
}

TEST_F(TotalsTest, MonthlyClosingWithoutToolRowOrWithBlankDayIsCalendarMonth) {
    addTotalled(true);
    addEntry("20240229", kTab, "食費", "", 1);
    addEntry("20240301", kTab, "食費", "", 10);
    addEntry("20240331", kTab, "食費", "", 100);
    addEntry("20240401", kTab, "食費", "", 1000);
    for (const char* stored : {"", " ", "-1", "x"}) {
        // "" skips setClosingDay, so no tool row exists; the other values store a day that is not
        // valid. Every variant gives March 2024 as a calendar month: 10 + 100 = 110.
        if (*stored) setClosingDay(kTab, stored);
        totals::Period period;
        const TotalsPanel p = build(QDate(2024, 3, 15), &period);
        EXPECT_EQ(period.start, "20240301") << stored;
        EXPECT_EQ(period.end, "20240401") << stored;
        EXPECT_EQ(p[0].total, "110") << stored;
    }
}

// The first category is not monthly, so the second's monthly flag is ignored and the period is
// All.
TEST_F(TotalsTest, OnlyFirstCategoryDecidesMonthlyClosing) {
    addCategory(kTab, "食費", 99, 99, false, false);
    addCategory(kTab, "日用品", 99, 99, false, true);
    addEntry("20200101", kTab, "食費", "", 5);
    totals::Period period;
    build(QDate(2024, 3, 15), &period);
    EXPECT_EQ(period.kind, totals::Period::Kind::All);
}

// Of the two clear markers, the later one (20240310) starts a Since period that includes its own
// day. 食費 counts 10 but not the 9th, 日用品 counts 100, and the total is 110.
TEST_F(TotalsTest, LatestClearMarkerStartsThePeriod) {
    addTotalled();
    addEntry("20240201", kTab, "クリア", "", 0);
    addEntry("20240310", kTab, "クリア", "", 0);
    addEntry("20240309", kTab, "食費", "", 1);
    addEntry("20240310", kTab, "食費", "", 10);
    addEntry("20240320", kTab, "日用品", "", 100);
    totals::Period period;
    const TotalsPanel p = build(QDate(2024, 3, 25), &period);
    EXPECT_EQ(period.kind, totals::Period::Kind::Since);
    EXPECT_EQ(period.start, "20240310");
    EXPECT_EQ(p[0].total, "10");
    EXPECT_EQ(p[1].total, "100");
    EXPECT_EQ(p[3].total, "110");
}

// With no marker, all time counts: 1 + 10 = 11. The entry in 別のタブ is left out.
TEST_F(TotalsTest, WithoutClearMarkerAllEntriesCount) {
    addTotalled();
    addEntry("19990101", kTab, "食費", "", 1);
    addEntry("20240320", kTab, "食費", "", 10);
    addEntry("20240320", "別のタブ", "食費", "", 100);
    totals::Period period;
    const TotalsPanel p = build(QDate(2024, 3, 25), &period);
    EXPECT_EQ(period.kind, totals::Period::Kind::All);
    EXPECT_EQ(p[0].total, "11");
}

// With a duplicate name, only the first 食費 row gets 700 and the second shows 0. 旧カテゴリ has no row,
// so its 5000 appears nowhere. Row 3 lies past the three categories and is hidden.
TEST_F(TotalsTest, SameNameTwiceAndUnknownNames) {
    addCategory(kTab, "食費");
    addCategory(kTab, "食費");
    addCategory(kTab, "日用品");
    addEntry("20240301", kTab, "食費", "", 700);
    addEntry("20240301", kTab, "旧カテゴリ", "", 5000);
    const TotalsPanel p = build(QDate(2024, 3, 10));
    EXPECT_EQ(p[0].total, "700");
    EXPECT_EQ(p[1].total, "0");
    EXPECT_EQ(p[2].total, "0");
    EXPECT_FALSE(p[3].visible);
}

// 計 in row 3 sums rows 0–2 (1000 + 2500 − 500 = 3000) and is bold with range "0-2". D after it is
// an ordinary row; row 5 is hidden.
TEST_F(TotalsTest, AggregateRowAddsItsRangeAndShowsSeparators) {
    addCategory(kTab, "A");
    addCategory(kTab, "B");
    addCategory(kTab, "C");
    addCategory(kTab, "計", 0, 2);
    addCategory(kTab, "D");
    addEntry("20240301", kTab, "A", "", 1000);
    addEntry("20240301", kTab, "B", "", 2500);
    addEntry("20240301", kTab, "C", "", -500);
    addEntry("20240301", kTab, "D", "", -1234);
    const TotalsPanel p = build(QDate(2024, 3, 10));
    EXPECT_TRUE(has_);
    EXPECT_EQ(p[0].total, "1,000");
    EXPECT_EQ(p[3].total, "3,000");
    EXPECT_EQ(p[3].range, "0-2");
    EXPECT_TRUE(p[3].bold);
    EXPECT_FALSE(p[0].bold);
    EXPECT_EQ(p[4].total, "-1,234");
    EXPECT_TRUE(p[4].visible);
    EXPECT_FALSE(p[5].visible);
}

TEST_F(TotalsTest, AggregatesAreComputedTopDown) {
    addCategory(kTab, "A");            // 0
    addCategory(kTab, "小計", 0, 0);   // 1: 100
    addCategory(kTab, "合計", 0, 3);   // 2: A + 小計 + itself (0) + 後計 as stored (7)
    addCategory(kTab, "後計", 0, 0);   // 3
    addEntry("20240301", kTab, "A", "", 100);
    addEntry("20240301", kTab, "後計", "", 7);
    const TotalsPanel p = build(QDate(2024, 3, 10));
    EXPECT_EQ(p[1].total, "100");
    EXPECT_EQ(p[2].total, "207");
    // Rows are worked out in order, so 合計 uses 後計's own entry of 7 (100 + 100 + 0 + 7). 後計 is an
    // aggregate of row 0, so its own turn then replaces the 7 with 100.
    EXPECT_EQ(p[3].total, "100");
}

// The true flag makes 雑費まとめ bold with no range, and its total is its own 40, not A's 100.
TEST_F(TotalsTest, CollectingCategoryIsBoldButTotalsItsOwnEntries) {
    addCategory(kTab, "A");
    addCategory(kTab, "雑費まとめ", 0, 0, true);
    addEntry("20240301", kTab, "A", "", 100);
    addEntry("20240301", kTab, "雑費まとめ", "", 40);
    const TotalsPanel p = build(QDate(2024, 3, 10));
    EXPECT_TRUE(p[1].bold);
    EXPECT_TRUE(p[1].range.isEmpty());
    EXPECT_EQ(p[1].total, "40");
}

// A range end of 99, past the last row, sums rows 0–1 only (1000 + 234 = 1234); the range text
// stays "0-99".
TEST_F(TotalsTest, RangeEndBeyondLastCategorySumsToTheLast) {
    addCategory(kTab, "A");
    addCategory(kTab, "B");
    addCategory(kTab, "計", 0, 99);
    addEntry("20240301", kTab, "A", "", 1000);
    addEntry("20240301", kTab, "B", "", 234);
    const TotalsPanel p = build(QDate(2024, 3, 10));
    EXPECT_EQ(p[2].range, "0-99");
    EXPECT_EQ(p[2].total, "1,234");
}

// 2,000,000,000 twice gives 4,000,000,000, and 計 = 4e9 − 9e9 = −5e9. Both are beyond a 32-bit int.
TEST_F(TotalsTest, SumsBeyondThirtyTwoBitsDoNotWrap) {
    addCategory(kTab, "A");
    addCategory(kTab, "B");
    addCategory(kTab, "計", 0, 1);
    addEntry("20240301", kTab, "A", "", qlonglong(2000000000));
    addEntry("20240302", kTab, "A", "", qlonglong(2000000000));
    addEntry("20240301", kTab, "B", "", qlonglong(-9000000000));
    const TotalsPanel p = build(QDate(2024, 3, 10));
    EXPECT_EQ(p[0].total, "4,000,000,000");
    EXPECT_EQ(p[1].total, "-9,000,000,000");
    EXPECT_EQ(p[2].total, "-5,000,000,000");
}

// 10.25 + 1000.25 = 1010.5 is shown as "1,011". Rounding each amount first would give 1010, so the
// sum is taken before rounding.
TEST_F(TotalsTest, FractionalAmountsOfImportedLedgersSumAsWholeNumbers) {
    addCategory(kTab, "A");
    addEntry("20240301", kTab, "A", "", 10.25);
    addEntry("20240301", kTab, "A", "", 1000.25);
    const TotalsPanel p = build(QDate(2024, 3, 10));
    EXPECT_EQ(p[0].total, "1,011");
}

// Of 22 categories only the first twenty get rows, so row 19 is C19 and C21's entry shows nowhere;
// every total is "0".
TEST_F(TotalsTest, TwentyRowsAtMost) {
    for (int i = 0; i < 22; ++i) addCategory(kTab, QStringLiteral("C%1").arg(i));
    addEntry("20240301", kTab, "C21", "", 5);
    const TotalsPanel p = build(QDate(2024, 3, 10));
    EXPECT_EQ(p[19].name, "C19");
    for (const TotalsRow& r : p) EXPECT_EQ(r.total, "0");
}

// StatementLog records the statements run on db(). An all-time rebuild takes three. A monthly
// rebuild takes at most four, reads the tool row once and runs no query mentioning 'クリア'.
TEST_F(TotalsTest, AtMostFourQueriesPerRebuild) {
    addTotalled();
    StatementLog log(db());
    build(QDate(2024, 3, 10)); // all time: categories, clear marker, sums
    EXPECT_EQ(log.statements().size(), 3);
    addEntry("20240301", kTab, "クリア", "", 0);
    // Marks every category monthly, including the first, which is the one that decides.
    db().execute("UPDATE カテゴリ SET 月締め = 1");
    StatementLog monthly(db());
    build(QDate(2024, 3, 10));
    EXPECT_LE(monthly.statements().size(), 4);
    EXPECT_EQ(monthly.count("ツール"), 1);
    EXPECT_EQ(monthly.count("'クリア'"), 0);
}

// rangeTotal parses the shown totals with their separators. A reversed range "2-0" gives 0. End 99
// stops at the last row: 1000 + 2500 − 500 + 7 = 3007. 9,000,000,000 + 1000 fits in qint64.
TEST(RangeTotal, RangesOfRows) {
    TotalsPanel p;
    p[0].total = "1,000";
    p[1].total = "2,500";
    p[2].total = "-500";
    p[19].total = "7";
    EXPECT_EQ(totals::rangeTotal(p, "0-2"), 3000);
    EXPECT_EQ(totals::rangeTotal(p, "1-1"), 2500);
    EXPECT_EQ(totals::rangeTotal(p, "2-0"), 0);
    EXPECT_EQ(totals::rangeTotal(p, "0-99"), 3007);
    p[1].total = "9,000,000,000";
    EXPECT_EQ(totals::rangeTotal(p, "0-1"), qint64(9000001000));
}
