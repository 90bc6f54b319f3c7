#include "listwin/Period.h"
#include <gtest/gtest.h>

using listwin::PeriodChoice;

namespace {

struct PeriodCase {
    const char* name;
    QDate today;
    PeriodChoice choice;
    const char* from;
    const char* to;
};

void PrintTo(const PeriodCase& c, std::ostream* os) { *os << c.name; }

class PeriodBounds : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(PeriodBounds, FromTodayAndChoice) {
    const PeriodCase& c = GetParam();
    const listwin::Period p =
        listwin::periodBounds(c.choice, c.today, QStringLiteral("20240115"), QStringLiteral("20240120"));
    EXPECT_EQ(p.from, QString::fromUtf8(c.from));
    EXPECT_EQ(p.to, QString::fromUtf8(c.to));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodBounds,
    ::testing::Values(
        PeriodCase{"ThisMonthMarch", QDate(2024, 3, 5), PeriodChoice::ThisMonth, "20240301", "20240331"},
        PeriodCase{"ThisMonthDecember", QDate(2024, 12, 31), PeriodChoice::ThisMonth, "20241201", "20241231"},
        PeriodCase{"LastMonthOctober", QDate(2024, 10, 15), PeriodChoice::LastMonth, "20240901", "20240931"},
        PeriodCase{"LastMonthNovember", QDate(2024, 11, 20), PeriodChoice::LastMonth, "20241001", "20241031"},
        PeriodCase{"LastMonthJanuary", QDate(2024, 1, 10), PeriodChoice::LastMonth, "20231201", "20231231"},
        PeriodCase{"LastMonthMarch", QDate(2024, 3, 5), PeriodChoice::LastMonth, "20240201", "20240231"},
        PeriodCase{"GivenAsTyped", QDate(2024, 3, 5), PeriodChoice::Given, "20240115", "20240120"}),
    [](const ::testing::TestParamInfo<PeriodCase>& info) { return std::string(info.param.name); });

TEST(PeriodBoundsGiven, TextsAreTakenUnchanged) {
    const listwin::Period p = listwin::periodBounds(PeriodChoice::Given, QDate(2024, 3, 5),
                                                    QStringLiteral("2024'01"), QString());
    EXPECT_EQ(p.from, QStringLiteral("2024'01"));
    EXPECT_EQ(p.to, QString());
}

} // namespace
