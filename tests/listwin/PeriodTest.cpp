/*
 * Checks the period helpers without a window. monthBounds turns a choice, today's date and an
 * optional closing day into from and to texts. parseDate accepts a typed date in a few fixed
 * forms. givenPeriod combines two typed dates into a period, or into a message saying which date
 * is wrong and which forms are allowed. Every date result is a yyyyMMdd text.
 */
#include "listwin/Period.h"
#include <gtest/gtest.h>

using listwin::PeriodChoice;

namespace {

struct PeriodCase {
    const char* name;
    QDate today;
    PeriodChoice choice;
    // Empty means no monthly closing. Otherwise it is the day each accounting month begins, the
    // month ending the day before.
    std::optional<int> closingDay;
    const char* from;
    const char* to;
};

void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.name; }

class MonthBounds : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(MonthBounds, FromTodayChoiceAndClosingDay) {
    const PeriodCase& c = GetParam();
    const listwin::Period p = listwin::monthBounds(c.choice, c.today, c.closingDay);
    EXPECT_EQ(p.from, QString::fromUtf8(c.from));
    EXPECT_EQ(p.to, QString::fromUtf8(c.to));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MonthBounds,
    ::testing::Values(
        // Without monthly closing: calendar months, day 31 closing each.
        PeriodCase{"ThisMonthMarch", QDate(2024, 3, 5), PeriodChoice::ThisMonth, {}, "20240301", "20240331"},
        PeriodCase{"ThisMonthDecember", QDate(2024, 12, 31), PeriodChoice::ThisMonth, {}, "20241201", "20241231"},
        PeriodCase{"LastMonthOctober", QDate(2024, 10, 15), PeriodChoice::LastMonth, {}, "20240901", "20240931"},
        PeriodCase{"LastMonthJanuary", QDate(2024, 1, 10), PeriodChoice::LastMonth, {}, "20231201", "20231231"},
        PeriodCase{"LastMonthMarch", QDate(2024, 3, 5), PeriodChoice::LastMonth, {}, "20240201", "20240231"},
        // Closing on the 26th: the accounting month that holds today, and the one before.
        PeriodCase{"ClosingBeforeTheDay", QDate(2026, 12, 13), PeriodChoice::ThisMonth, 26, "20261126", "20261225"},
        PeriodCase{"ClosingOnTheDay", QDate(2026, 12, 26), PeriodChoice::ThisMonth, 26, "20261226", "20270125"},
        PeriodCase{"ClosingLastMonth", QDate(2026, 12, 13), PeriodChoice::LastMonth, 26, "20261026", "20261125"},
        PeriodCase{"ClosingLastMonthInJanuary", QDate(2027, 1, 10), PeriodChoice::LastMonth, 26, "20261126",
                   "20261225"},
        // Closing on the 1st ends on the previous month's text day 31.
        PeriodCase{"ClosingOnThe1st", QDate(2024, 3, 5), PeriodChoice::ThisMonth, 1, "20240301", "20240331"},
        PeriodCase{"ClosingOnThe1stLastMonth", QDate(2024, 1, 5), PeriodChoice::LastMonth, 1, "20231201",
                   "20231231"}),
    [](const ::testing::TestParamInfo<PeriodCase>& info) { return std::string(info.param.name); });

TEST(ParseDate, TheFourFormsAndNothingElse) {
    struct Case { const char* typed; const char* date; };
    const Case cases[] = {
        {"2026/3/1", "20260301"}, {"2026/03/01", "20260301"}, {"2026-03-01", "20260301"}, {"20260301", "20260301"},
        {" 2026/12/31 ", "20261231"}, {"２０２６／３／１", "20260301"}, {"2024/2/31", "20240231"},
        {"", nullptr}, {"2026/3", nullptr}, {"2026.3.1", nullptr}, {"26/3/1", nullptr}, {"2026/13/1", nullptr},
        {"2026/3/32", nullptr}, {"2026/0/1", nullptr}, {"2026/3-1", nullptr}, {"202631", nullptr},
        {"2026'03", nullptr}, {"3月1日", nullptr}, {"2026/003/01", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> d = listwin::parseDate(QString::fromUtf8(c.typed));
        if (c.date)
            EXPECT_EQ(d.value_or("(refused)"), QString::fromUtf8(c.date)) << c.typed;
        else
            EXPECT_FALSE(d) << c.typed << " -> " << d->toStdString();
    }
}

TEST(GivenPeriod, SaysWhichDateIsWrongAndTheForms) {
    const listwin::GivenPeriod ok = listwin::givenPeriod("2026/3/1", "20260331");
    // An empty fault means the period was accepted.
    EXPECT_TRUE(ok.fault.isEmpty());
    EXPECT_EQ(ok.period.from, "20260301");
    EXPECT_EQ(ok.period.to, "20260331");

    struct Case { const char* from; const char* to; const char* fault; bool inTo; };
    // faultInTo is set for an unreadable to date and for a from date later than the to date. An
    // unreadable or empty from date leaves it false.
    const Case cases[] = {
        {"3/1", "20260331", "開始日「3/1」は日付として読めません。\n2026/3/1、2026-03-01、20260301 のいずれかの形で入力してください。", false},
        {"", "20260331", "開始日を入力してください。\n2026/3/1、2026-03-01、20260301 のいずれかの形で入力してください。", false},
        {"20260301", "2026/3/", "終了日「2026/3/」は日付として読めません。\n2026/3/1、2026-03-01、20260301 のいずれかの形で入力してください。", true},
        {"2026/3/31", "2026/3/1", "開始日が終了日より後になっています。", true},
    };
    for (const Case& c : cases) {
        const listwin::GivenPeriod g = listwin::givenPeriod(QString::fromUtf8(c.from), QString::fromUtf8(c.to));
        EXPECT_EQ(g.fault, QString::fromUtf8(c.fault)) << c.from << " " << c.to;
        EXPECT_EQ(g.faultInTo, c.inTo) << c.from << " " << c.to;
    }
}

} // namespace
