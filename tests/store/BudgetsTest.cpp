/*
 * Exercises budgets end to end. seed builds one tab with two budgeted categories and a total.
 * setBudgets registers budget lines through registerSettings and asserts there is no refusal.
 * state picks one category's figures out of budgetMonth. The tests check how months are cut (at a
 * closing day or by calendar), how unspent budget carries into later months, and that the summary
 * and the raw entries give equal figures. They also check how typed amounts are read or refused,
 * and that a refused or failed registration leaves the stored budgets as they were.
 */
#include "platform/db/DbError.h"
#include "store/Budgets.h"
#include "store/SettingsStore.h"
#include "store/Summary.h"
#include "tests/support/Outcome.h"
#include "tests/support/TempLedger.h"

namespace {

class Budgets : public LedgerTest {
protected:
    // The tab 家計 with 食費 and 日用品 and a total over them.
    void seed(bool monthly, const QString& closingDay) {
        clearBooks();
        addTab("家計");
        addCategory("家計", "食費", 99, 99, false, monthly);
        // Registration reads the settings window's work table.
        store::prepareWorkTable(db());
        addCategory("家計", "日用品", 99, 99, false, monthly);
        addCategory("家計", "合計", 0, 1, false, monthly);
        setClosingDay("家計", closingDay);
    }
    // Registers the 家計 tab alone; today decides which month a new budget counts from, as the since
    // of 202401 from a 5 January registration shows.
    void setBudgets(const QList<store::BudgetLine>& lines, const QDate& today) {
        store::SettingsRegistration r;
        r.tabs = QStringList{"家計"};
        r.budgets = {{"家計", lines}};
        r.today = today;
        ASSERT_EQ(reasonOf(store::registerSettings(db(), r)), QString());
    }
    // Finds the named category in the month holding chosen; if it is missing the test fails and a
    // default-built state is returned so the caller's checks still run.
    store::BudgetState state(const QDate& chosen, const QDate& today, const QString& category = "食費") {
        for (const store::BudgetState& s : store::budgetMonth(db(), "家計", chosen, today).states)
            if (s.category == category) return s;
        ADD_FAILURE() << "no budget for " << category.toStdString();
        return {};
    }
};

TEST_F(Budgets, CarryOverCountsWholeMonthsFromTheSummaryAndSplitsMonthsAtTheClosingDay) {
    seed(true, "25");
    // Set on 10 February: the month that began on 25 January is the first to count.
    setBudgets({{"食費", "30,000", true}, {"日用品", "5000", false}}, QDate(2024, 2, 10));
    addEntry("20240124", "家計", "食費", "前の月", 9999); // before the budget's first month
    addEntry("20240125", "家計", "食費", "a", 1000);
    addEntry("20240224", "家計", "食費", "b", 2000);
    addEntry("20240225", "家計", "食費", "c", 5000);
    addEntry("20240310", "家計", "食費", "d", 700);
    addEntry("20240325", "家計", "食費", "e", 400);
    addEntry("20240301", "家計", "日用品", "f", 6000);
    struct Case {
        QDate chosen;
        qint64 spent, carried, left;
    };
    // left is budget plus carried minus spent, and it becomes the next month's carried: for 1
    // March, 30000 + 27000 − 5700 = 51300. The 20 January month runs 25 December to 24 January, so
    // only the 9999 entry counts there, with nothing carried.
    const Case cases[] = {
        {QDate(2024, 1, 31), 3000, 0, 27000},      // the first month: nothing carried yet
        {QDate(2024, 3, 1), 5700, 27000, 51300},   // 25 Feb to 24 Mar
        {QDate(2024, 3, 25), 400, 51300, 80900},   // two months carried
        {QDate(2024, 1, 20), 9999, 0, 20001},      // before the budget began: nothing carried
    };
    // The same figures from the summary and, without it, from the entries.
    for (bool kept : {true, false}) {
        // The second pass drops the summary, so the same expectations must come from the entries
        // alone.
        if (!kept) store::summary::drop(db());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.chosen.toString(Qt::ISODate).toStdString() + (kept ? " summary" : " entries"));
            const store::BudgetState s = state(c.chosen, QDate(2024, 3, 30));
            EXPECT_EQ(s.budget, 30000);
            EXPECT_EQ(s.spent, c.spent);
            EXPECT_EQ(s.carried, c.carried);
            EXPECT_EQ(s.left, c.left);
        }
        // Without carry-over an overspend stays in its month.
        const store::BudgetState other = state(QDate(2024, 3, 1), QDate(2024, 3, 30), "日用品");
        EXPECT_EQ(other.carried, 0);
        // A budget of 5000 less 6000 spent on 1 March, kept in that month because 日用品 has no
        // carry-over.
        EXPECT_EQ(other.left, -1000);
    }
}

TEST_F(Budgets, CalendarMonthsWithoutMonthlyClosingAndTheDaysLeft) {
    seed(false, "25");
    setBudgets({{"食費", "31000", true}}, QDate(2024, 1, 5));
    // January spends exactly its 31000, so nothing is carried into February even though carry-over
    // is on.
    addEntry("20240131", "家計", "食費", "a", 31000);
    addEntry("20240201", "家計", "食費", "b", 1000);
    const store::BudgetMonth m = store::budgetMonth(db(), "家計", QDate(2024, 2, 29), QDate(2024, 2, 20));
    EXPECT_EQ(m.month.start, "20240201");
    // end is the day after February 29, not the month's last day.
    EXPECT_EQ(m.month.end, "20240301");
    // 20 to 29 February of a leap year, today included.
    EXPECT_EQ(m.daysLeft, 10);
    ASSERT_EQ(m.states.size(), 1);
    EXPECT_EQ(m.states[0].spent, 1000);
    EXPECT_EQ(m.states[0].carried, 0);
    EXPECT_EQ(m.states[0].left, 30000);
    // A month before today has no days left; a month after today counts all 31 of March's days.
    EXPECT_EQ(store::budgetMonth(db(), "家計", QDate(2024, 1, 10), QDate(2024, 2, 20)).daysLeft, 0);
    EXPECT_EQ(store::budgetMonth(db(), "家計", QDate(2024, 3, 10), QDate(2024, 2, 20)).daysLeft, 31);
}

TEST_F(Budgets, AChangedAmountKeepsTheMonthItsCarryOverCountsFrom) {
    seed(false, "1");
    setBudgets({{"食費", "1000", true}}, QDate(2024, 1, 5));
    setBudgets({{"食費", "2000", true}}, QDate(2024, 6, 5));
    const QList<store::Budget> b = store::storedBudgets(db(), "家計");
    ASSERT_EQ(b.size(), 1);
    EXPECT_EQ(b[0].amount, 2000);
    // since keeps the first month, January, rather than June, so carry-over still counts from
    // there.
    EXPECT_EQ(b[0].since, "202401");
    // Blank: no budget any more.
    setBudgets({{"食費", "", true}}, QDate(2024, 6, 5));
    EXPECT_TRUE(store::storedBudgets(db(), "家計").isEmpty());
}

TEST_F(Budgets, BadAmountsAreRefusedNamingTheLineAndNothingIsWritten) {
    seed(false, "1");
    // The stored 1000 is the baseline that each refused case below must leave in place.
    setBudgets({{"食費", "1000", false}}, QDate(2024, 1, 5));
    struct Case {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"千円", "予算が数値以外です（予算、タブ「家計」の2行目）。"},
        {"-500", "予算にマイナスの金額は設定できません（予算、タブ「家計」の2行目）。"},
        {"1234567890123", "予算が記録できる範囲を超えています（予算、タブ「家計」の2行目）。"},
        {"１２.５", "予算は円単位の整数で入力してください（予算、タブ「家計」の2行目）。"},
    };
    for (const Case& c : cases) {
        store::SettingsRegistration r;
        // A new tab is registered along with the budgets, so the タブ row count shows whether
        // anything at all was written.
        r.tabs = QStringList{"家計", "新しいタブ"};
        r.budgets = {{"家計", {{"食費", "2000", false}, {"日用品", QString::fromUtf8(c.typed), false}}}};
        EXPECT_EQ(reasonOf(store::registerSettings(db(), r)), QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(store::storedBudgets(db(), "家計")[0].amount, 1000);
        EXPECT_EQ(count("タブ"), 1);
    }
    // Full-width digits and a full-width comma read as 1200; blank reads as no amount without a
    // fault, the form that removes a budget.
    EXPECT_EQ(store::readBudgetAmount("１，２００").amount, 1200);
    EXPECT_EQ(store::readBudgetAmount("  ").amount, std::nullopt);
    EXPECT_TRUE(store::readBudgetAmount("  ").fault.isEmpty());
}

TEST_F(Budgets, AFailedRegistrationLeavesTheBudgetsAsTheyWere) {
    seed(false, "1");
    setBudgets({{"食費", "1000", false}}, QDate(2024, 1, 5));
    // Every insert into 予算 fails until allowWrites, so registration meets an engine failure
    // partway through.
    refuseWrites("予算", "INSERT");
    store::SettingsRegistration r;
    r.tabs = QStringList{"家計"};
    r.budgets = {{"家計", {{"食費", "2000", false}}}};
    EXPECT_EQ(causeOf(store::registerSettings(db(), r)), store::Failure::Cause::Engine);
    allowWrites();
    // The old amount survives, so the replacement was not half applied.
    EXPECT_EQ(store::storedBudgets(db(), "家計")[0].amount, 1000);
}

} // namespace
