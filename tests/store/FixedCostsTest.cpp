/*
 * Tests how fixed costs registered for a tab through the settings registration turn into dated due
 * items, and how settling them or passing them over records them so they are not offered again. It
 * also covers how undo, failed writes, bad input, copies and edited cost lists change what is
 * offered. The fixture sets up one tab with two categories and prepares the settings work table.
 * Each test registers lines with setCosts, then asks dueFixedCosts for a given day and settles or
 * passes over what comes back.
 */
#include "platform/db/DbError.h"
#include "store/FixedCosts.h"
#include "store/History.h"
#include "store/Ledger.h"
#include "store/Session.h"
#include "store/SettingsStore.h"
#include "tests/support/Outcome.h"
#include "tests/support/TempLedger.h"
#include <QFile>

namespace {

using store::FixedCostLine;

class FixedCosts : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        clearBooks();
        // Registration reads the settings window's work table.
        store::prepareWorkTable(db());
        // The cost lines below name this tab and these two categories.
        addTab("家計");
        addCategory("家計", "住居費");
        addCategory("家計", "通信費");
    }
    // Registers the tab's fixed costs as the settings window does.
    void setCosts(const QList<FixedCostLine>& lines) {
        // Only this tab is registered, and its list is replaced whole, so calling setCosts with an
        // empty list clears it. The ASSERT only ends this helper, not the test.
        store::SettingsRegistration r;
        r.tabs = QStringList{"家計"};
        r.fixedCosts = {{"家計", lines}};
        ASSERT_EQ(reasonOf(store::registerSettings(db(), r)), QString());
    }
    // Builds a rent line of 80000 under 住居費 with id 0. The day is a number or 月末, first and last
    // are months written as yyyy/mm, and every is the gap in months, monthly by default. An empty
    // last leaves the line with no end.
    static FixedCostLine cost(const QString& day, const QString& first, const QString& last = {},
                              const QString& every = "1") {
        return {0, "住居費", "家賃", "80000", day, every, first, last};
    }
    QStringList dueDates(const QDate& today) {
        QStringList out;
        for (const store::DueFixedCost& d : store::dueFixedCosts(db(), today)) out << d.date;
        return out;
    }
    // Every due item is answered as ticked, keeping its own date, category, purpose and amount,
    // with the amount turned back into text.
    static QList<store::FixedCostAnswer> answers(const QList<store::DueFixedCost>& due) {
        QList<store::FixedCostAnswer> out;
        for (const store::DueFixedCost& d : due)
            out.append({d, true, d.date, d.category, d.purpose, QString::number(d.amount)});
        return out;
    }
};

// A day past the month's end moves to that month's last day. For example, day 31 from 2025/01,
// checked on 2025-03-05, gives 31 January and 28 February, while 31 March is not yet due. Day 30
// from 2024/02 gives 29 February in the leap year.
TEST_F(FixedCosts, ADayBeyondTheMonthsEndFallsOnItsLastDayInFebruaryAndInALeapYear) {
    struct Case {
        const char* day;
        const char* first;
        QDate today;
        QStringList dates;
    };
    const Case cases[] = {
        {"月末", "2025/01", QDate(2025, 3, 5), {"20250131", "20250228"}},
        {"31", "2025/01", QDate(2025, 3, 5), {"20250131", "20250228"}},
        {"30", "2024/02", QDate(2024, 3, 30), {"20240229", "20240330"}},
        {"月末", "2024/02", QDate(2024, 3, 30), {"20240229"}}, // 31 March not yet due
        {"29", "2023/02", QDate(2024, 2, 29), {"20230228", "20240229"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.day) + " " + c.first);
        FixedCostLine l = cost(QString::fromUtf8(c.day), QString::fromUtf8(c.first));
        // Yearly for the last case, so the two Februaries stand side by side.
        if (QString::fromUtf8(c.first) == "2023/02") l.every = "12";
        setCosts({l});
        EXPECT_EQ(dueDates(c.today), c.dates);
        // Clears the list so that the next case starts with no earlier line.
        setCosts({});
    }
}

TEST_F(FixedCosts, ALedgerReopenedAfterAYearOffersEachMissedMonthOnce) {
    // The phone amount is written with a thousands comma and stops after 2024/06.
    setCosts({cost("10", "2024/01"), {0, "通信費", "電話", "3,000", "25", "1", "2024/01", "2024/06"}});
    // January dealt with at the time.
    const QList<store::DueFixedCost> january = store::dueFixedCosts(db(), QDate(2024, 1, 31));
    ASSERT_EQ(january.size(), 2);
    ASSERT_EQ(reasonOf(store::settleFixedCosts(db(), answers(january), QTime(9, 0))), QString());
    EXPECT_TRUE(store::dueFixedCosts(db(), QDate(2024, 1, 31)).isEmpty());

    // A year later: February to January for the rent, February to June (its last month) for the phone.
    const QList<store::DueFixedCost> due = store::dueFixedCosts(db(), QDate(2025, 1, 15));
    int rent = 0, phone = 0;
    // Counts due items by purpose. Rent runs monthly from February 2024 to January 2025, which is
    // 12 items, and the phone runs from February to June, which is 5.
    for (const store::DueFixedCost& d : due) (d.purpose == "家賃" ? rent : phone) += 1;
    EXPECT_EQ(rent, 12);
    EXPECT_EQ(phone, 5);
    EXPECT_EQ(due.first().date, "20240210");
    EXPECT_EQ(due.last().date, "20250110");
    // The first row registered with its amount changed, the second left unchecked, the rest passed over.
    QList<store::FixedCostAnswer> a = answers(due);
    // A comma in the answered amount is accepted, and the entry stores 81500.
    a[0].amount = "81,500";
    a[1].register_ = false;
    // Unticked rows are still recorded as dealt with: no entry is written for them, yet they are
    // not offered again.
    for (int i = 2; i < a.size(); ++i) a[i].register_ = false;
    const qlonglong before = count("データ");
    ASSERT_EQ(reasonOf(store::settleFixedCosts(db(), a, QTime(9, 0))), QString());
    EXPECT_EQ(count("データ"), before + 1);
    EXPECT_EQ(db().query("SELECT 金額 FROM データ ORDER BY ID DESC LIMIT 1").field(0).toLongLong(), 81500);
    EXPECT_TRUE(store::dueFixedCosts(db(), QDate(2025, 1, 15)).isEmpty());
    // Only February's due date comes next.
    EXPECT_EQ(dueDates(QDate(2025, 2, 10)), QStringList{"20250210"});
}

// The record of dealt-with months lives inside the ledger file, so a copy taken earlier offers
// January again after it has been passed over here.
TEST_F(FixedCosts, ARestoredCopyOffersWhatItsRecordLacks) {
    setCosts({cost("1", "2024/01")});
    // The copy is taken before January is dealt with.
    const QString copy = folder() + "/copy.mdb";
    ASSERT_TRUE(QFile::copy(ledgerPath(), copy));
    ASSERT_TRUE(store::passOverFixedCosts(db(), store::dueFixedCosts(db(), QDate(2024, 1, 20))));
    EXPECT_TRUE(store::dueFixedCosts(db(), QDate(2024, 1, 20)).isEmpty());
    auto restored = store::openLedger(copy);
    EXPECT_EQ(store::dueFixedCosts(*restored, QDate(2024, 1, 20)).size(), 1);
}

// Taking back a registration of fixed costs takes back its entries and the
// record that they were dealt with, so they are offered again.
TEST_F(FixedCosts, UndoOfARegistrationOffersTheCostsAgainAndRedoSettlesThem) {
    // Day 5 from January, checked on 5 February, gives two due items.
    setCosts({cost("5", "2024/01")});
    const QList<store::DueFixedCost> due = store::dueFixedCosts(db(), QDate(2024, 2, 5));
    ASSERT_EQ(due.size(), 2);
    const qlonglong entries = count("データ");
    ASSERT_EQ(reasonOf(store::settleFixedCosts(db(), answers(due), QTime(9, 0))), QString());
    const auto action = store::history::nextUndo(db());
    ASSERT_TRUE(action);
    // The label counts the registered rows.
    EXPECT_EQ(action->label, QString("固定費の記帳 2件"));
    ASSERT_EQ(store::history::undo(db(), action->id), store::history::Outcome::Done);
    EXPECT_EQ(count("データ"), entries);
    EXPECT_EQ(dueDates(QDate(2024, 2, 5)), (QStringList{"20240105", "20240205"}));
    ASSERT_EQ(store::history::redo(db(), action->id), store::history::Outcome::Done);
    EXPECT_EQ(count("データ"), entries + 2);
    EXPECT_TRUE(dueDates(QDate(2024, 2, 5)).isEmpty());
}

TEST_F(FixedCosts, AFailedRegistrationWritesNothing) {
    setCosts({cost("5", "2024/01")});
    const QList<store::DueFixedCost> due = store::dueFixedCosts(db(), QDate(2024, 3, 5));
    ASSERT_EQ(due.size(), 3);
    const qlonglong entries = count("データ");
    // Only the third row, for March, is refused, yet the first two rows are not kept either, so
    // the settlement is written as one unit.
    refuseWrites("固定費記帳", "INSERT", "NEW.月 = '202403'");
    EXPECT_EQ(causeOf(store::settleFixedCosts(db(), answers(due), QTime(9, 0))), store::Failure::Cause::Engine);
    allowWrites();
    EXPECT_EQ(count("データ"), entries);
    EXPECT_EQ(count("固定費記帳"), 0);
    EXPECT_EQ(store::dueFixedCosts(db(), QDate(2024, 3, 5)).size(), 3);
    // A faulty row is refused by name before anything is written.
    QList<store::FixedCostAnswer> a = answers(due);
    // Row numbers in messages start at 1, so index 1 is named as row 2.
    a[1].amount = "たくさん";
    EXPECT_EQ(reasonOf(store::settleFixedCosts(db(), a, QTime(9, 0))), QString("金額が数値以外です（2行目）。"));
    // Unticking row 2 lets the check reach row 3, whose day 30 does not exist in February.
    a[1].register_ = false;
    a[2].date = "2024/02/30";
    EXPECT_EQ(reasonOf(store::settleFixedCosts(db(), a, QTime(9, 0))), QString("日付が正しくありません（3行目）。"));
    EXPECT_EQ(count("固定費記帳"), 0);
}

// Each bad line is checked alone with fixedCostFault and then registered second, after a good
// line. The message gains the tab and row, and the stored list keeps only the earlier single line,
// so nothing is written.
TEST_F(FixedCosts, BadLinesAreRefusedNamingTheRowAndNothingIsWritten) {
    setCosts({cost("1", "2024/01")});
    struct Case {
        FixedCostLine line;
        const char* message;
    };
    const Case cases[] = {
        {cost("0", "2024/01"), "日は1から31まで、または「月末」で入力してください"},
        {cost("32", "2024/01"), "日は1から31まで、または「月末」で入力してください"},
        {cost("1", "2024/05", "2024/04"), "終了月が開始月より前です"},
        {{0, "住居費", "家賃", "8万円", "1", "1", "2024/01", ""}, "金額が数値以外です"},
        {{0, "住居費", "家賃", "9999999999999", "1", "1", "2024/01", ""}, "金額が記録できる範囲を超えています"},
        {cost("1", "2024/13"), "開始月が正しくありません（例：2025/04）"},
        {cost("1", "2024/01", {}, "0"), "間隔は1から120までの月数で入力してください"},
    };
    for (const Case& c : cases) {
        const QString expected = QString::fromUtf8(c.message);
        EXPECT_EQ(store::fixedCostFault(c.line), expected);
        store::SettingsRegistration r;
        r.tabs = QStringList{"家計"};
        r.fixedCosts = {{"家計", {cost("1", "2024/01"), c.line}}};
        EXPECT_EQ(reasonOf(store::registerSettings(db(), r)), expected + "（固定費、タブ「家計」の2行目）。");
        EXPECT_EQ(store::storedFixedCosts(db(), "家計").size(), 1);
    }
}

// Both lines are passed over for January, then only the rent is registered again, with a new
// amount and 月末 as its day.
TEST_F(FixedCosts, AChangedCostKeepsWhatWasDealtWithAndADeletedOneLosesIt) {
    setCosts({cost("1", "2024/01"), {0, "通信費", "電話", "3000", "5", "1", "2024/01", ""}});
    ASSERT_TRUE(store::passOverFixedCosts(db(), store::dueFixedCosts(db(), QDate(2024, 1, 20))));
    QList<FixedCostLine> stored = store::storedFixedCosts(db(), "家計");
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[1].first, "2024/01");
    stored[0].amount = "85000";
    stored[0].day = "月末";
    setCosts({stored[0]});
    // The deleted phone line loses its record, while the changed rent keeps its own.
    EXPECT_EQ(count("固定費記帳"), 1);
    const QList<FixedCostLine> after = store::storedFixedCosts(db(), "家計");
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].amount, "85000");
    EXPECT_EQ(after[0].day, "月末");
    // Rent is not offered again for 31 January, even though its day has moved to the month's end.
    EXPECT_TRUE(store::dueFixedCosts(db(), QDate(2024, 1, 31)).isEmpty());
}

} // namespace
