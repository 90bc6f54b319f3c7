/*
 * Tests of monthly accounting periods kept as yyyyMMdd text. They cover the period a number of
 * months back from a date for a given closing day, the inclusive end found by stepping the text
 * down one day, captions and descriptions that show the real calendar days covered, and the
 * closing day a tab takes from its categories.
 */
#include "store/AccountingPeriod.h"
#include "tests/support/TempLedger.h"
#include <gtest/gtest.h>

namespace {

using Kind = store::AccountingPeriod::Kind;

TEST(AccountingPeriod, MonthsBackStepOverTheYear) {
    // On 2027-01-10 with closing day 26, one month back is 20261126 to 20261226. On 01-30, which
    // is past the 26th, two months back reaches the same start.
    const store::AccountingPeriod p = store::monthlyPeriod(QDate(2027, 1, 10), 26, 1);
    EXPECT_EQ(p.start, "20261126");
    EXPECT_EQ(p.end, "20261226");
    EXPECT_EQ(store::monthlyPeriod(QDate(2027, 1, 30), 26, 2).start, "20261126");
}

TEST(AccountingPeriod, InclusiveEndIsTheTextJustBelow) {
    EXPECT_EQ(store::inclusiveEnd("20261226"), "20261225");
    // Day 01 steps down to day 31 of the month before, even when that month has only 30 days: the
    // step works on the text, not on the calendar.
    EXPECT_EQ(store::inclusiveEnd("20261201"), "20261131");
    EXPECT_EQ(store::inclusiveEnd("20270101"), "20261231");
    EXPECT_EQ(store::inclusiveEnd("20240331"), "20240330");
}

TEST(AccountingPeriod, CaptionsShowTheRealDaysTheyCover) {
    struct Case { store::AccountingPeriod period; const char* caption; };
    // End texts are exclusive, so 20261226 ends the caption at 12/25. Since and All periods show
    // fixed captions.
    const Case cases[] = {
        {{Kind::Month, "20261126", "20261226"}, "11/26～12/25"},
        {{Kind::Month, "20261226", "20270126"}, "12/26～1/25"},
        {{Kind::Month, "20240301", "20240401"}, "3/1～3/31"},
        // Closing on the 31st: February's text day 31 begins on 1 March.
        {{Kind::Month, "20260231", "20260331"}, "3/1～3/30"},
        {{Kind::Month, "20260131", "20260231"}, "1/31～2/28"},
        {{Kind::Since, "20240310", ""}, "クリア以降"},
        {{Kind::All, "", ""}, "全期間"},
    };
    for (const Case& c : cases) EXPECT_EQ(store::periodCaption(c.period), QString::fromUtf8(c.caption)) << c.caption;
    // Calendar-month bounds of the list: day 31 of a short month is its last day.
    EXPECT_EQ(store::periodCaption("20240201", "20240231"), "2/1～2/29");
    EXPECT_EQ(store::periodDescription({Kind::Since, "20240310", ""}), "2024/3/10 のクリア以降の合計");
    EXPECT_EQ(store::periodDescription({Kind::Month, "20261126", "20261226"}), "2026/11/26～2026/12/25 の合計（月締め）");
}

class MonthlyClosingDay : public LedgerTest {};

TEST_F(MonthlyClosingDay, FirstCategoryDecidesAndTheToolRowGivesTheDay) {
    clearBooks();
    addTab("給料日");
    addCategory("給料日", "食費", 99, 99, false, true);
    addCategory("給料日", "日用品", 99, 99, false, false);
    setClosingDay("給料日", "26");
    addTab("暦");
    addCategory("暦", "食費", 99, 99, false, false);
    addCategory("暦", "日用品", 99, 99, false, true);
    addTab("締め日なし");
    addCategory("締め日なし", "食費", 99, 99, false, true);
    // 給料日 gives its set day of 26. 暦, whose first category differs from 給料日's in the last
    // addCategory argument, gives none. 締め日なし, with no day set, gives 1, and an unknown tab gives
    // none.
    EXPECT_EQ(store::monthlyClosingDay(db(), "給料日"), 26);
    EXPECT_EQ(store::monthlyClosingDay(db(), "暦"), std::nullopt);
    EXPECT_EQ(store::monthlyClosingDay(db(), "締め日なし"), 1);
    EXPECT_EQ(store::monthlyClosingDay(db(), "ない"), std::nullopt);
}

} // namespace
