/*
 * Drives the fixed-cost offer window through the main window. The ledger's settings hold two fixed
 * costs: rent on the 1st from 2024/01, and a phone bill at each month's end. SetUp fixes the clock
 * and registers these settings. Opening the main window and letting the event loop run brings up
 * the offer, which each test answers by clicking, keying or Escape. The results are checked in the
 * データ table and in the count of 固定費記帳 records. The tests cover registering edited rows, passing
 * over, closing unanswered, a refused write, and a read-only ledger where no offer appears.
 */
#include "tests/support/Outcome.h"
#include "importwin/FixedCostOffer.h"
#include "mainwin/MainWindow.h"
#include "platform/ui/Clock.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "store/Session.h"
#include "store/SettingsStore.h"
#include "mainwin/Startup.h"
#include "tests/mainwin/WindowTest.h"
#include "tests/support/LedgerFaults.h"
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace names = importwin::names;

namespace {

class FixedCostOfferTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Registration reads the settings window's work table.
        store::prepareWorkTable(db());
        // Every due date in these tests is counted from this fixed time; moving it, as the second
        // test does, changes which rows are due.
        ui::Clock::set(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        // Rent on the 1st since January, the phone at each month's end.
        store::SettingsRegistration r;
        r.tabs = QStringList{"生活費"};
        r.fixedCosts = {{"生活費",
                         {{0, "住居費", "家賃", "80000", "1", "1", "2024/01", ""},
                          {0, "通信費", "電話", "3000", "月末", "1", "2024/01", ""}}}};
        // An empty reason means the registration succeeded; any non-empty reason stops the test
        // here.
        ASSERT_EQ(reasonOf(store::registerSettings(db(), r)), QString());
    }
    void TearDown() override {
        // An offer a test left open is deleted here so it cannot turn up in the next test's window
        // lookup.
        if (FixedCostOffer* o = offer()) delete o;
        WindowTest::TearDown();
    }
    // The main window, and the offer once the event loop has run.
    MainWindow* openMain() {
        MainWindow* f = MainWindow::open(session());
        EXPECT_NE(f, nullptr);
        QCoreApplication::processEvents();
        return f;
    }
    // Looked up by object name on each call, so it yields nullptr once the offer has closed, which
    // the tests use to see that it went away.
    static FixedCostOffer* offer() { return window<FixedCostOffer>(names::kOfferWindow); }
    static QTableView* rows(QWidget* o) { return control<QTableView>(o, names::kOfferRows); }
    static void click(QWidget* o, const char* name) {
        QTest::mouseClick(control<ui::CommandButton>(o, QLatin1String(name)), Qt::LeftButton);
    }
    // Edits a cell as a user does: the cell chosen, text typed, Enter.
    static void typeInto(QTableView* view, int row, int column, const QString& text) {
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, column));
        QTest::keyClick(view, Qt::Key_F2);
        auto* editor = view->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // Selecting all first makes the typed text replace the cell's old value instead of being
        // added to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    QStringList entries() {
        QStringList out;
        // Each entry becomes "date:category:purpose:amount" in ID order, so the expected lists
        // read in registration order; dates come back as YYYYMMDD and amounts without separators.
        for (db::Recordset rs = db().query("SELECT 日付,カテゴリ,用途,金額 FROM データ ORDER BY ID"); !rs.eof(); rs.moveNext())
            out << QStringList{rs.text(0), rs.text(1), rs.text(2), rs.text(3)}.join(':');
        return out;
    }
};

} // namespace

TEST_F(FixedCostOfferTest, TheDueRowsAreOfferedAndTheCheckedOnesRegisteredAsEdited) {
    MainWindow* f = openMain();
    FixedCostOffer* o = offer();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->windowTitle(), "固定費の記帳");
    EXPECT_FALSE(f->isEnabled());
    QTableView* view = rows(o);
    // Rent for January to March, the phone for January and February (31 March is still to come).
    ASSERT_EQ(view->model()->rowCount(), 5);
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), "2024/01/01");
    EXPECT_EQ(view->model()->index(1, 1).data().toString(), "2024/01/31");
    EXPECT_EQ(view->model()->index(3, 1).data().toString(), "2024/02/29");
    // Rows are sorted by date, so they alternate rent and phone: row 3 is the 29 Feb phone bill
    // and row 4 the 1 Mar rent, with column 5 showing the amount with a thousands separator.
    EXPECT_EQ(view->model()->index(4, 5).data().toString(), "80,000");
    for (int r = 0; r < 5; ++r) EXPECT_EQ(view->model()->index(r, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    // This month's phone bill differs; January's rent was paid otherwise.
    typeInto(view, 3, 5, "3,480");
    // Row 0 is the January rent; Space on its check column unticks it.
    view->setCurrentIndex(view->model()->index(0, 0));
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(view->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    click(o, names::kOfferRegister);
    flush();
    EXPECT_EQ(offer(), nullptr);
    // Four entries: the unticked January rent is absent, and the February phone carries the typed
    // 3,480, stored as 3480.
    EXPECT_EQ(entries(), (QStringList{"20240131:通信費:電話:3000", "20240201:住居費:家賃:80000",
                                      "20240229:通信費:電話:3480", "20240301:住居費:家賃:80000"}));
    // All five offered rows are recorded as answered, the unticked one included, which is why none
    // is offered again below.
    EXPECT_EQ(count("固定費記帳"), 5);
    // The main window is back with the new totals.
    EXPECT_TRUE(f->isEnabled());
    // 160,000 is the two registered rents of 80,000.
    EXPECT_EQ(control<ui::Label>(f, mainwin::names::panelTotal(2))->text(), "160,000");

    // Never offered twice.
    f->reload(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(offer(), nullptr);
}

TEST_F(FixedCostOfferTest, PassedOverOnceOrClosedUnansweredAndOfferedAgain) {
    openMain();
    ASSERT_NE(offer(), nullptr);
    // Escape answers nothing: the same rows come at the next load.
    QTest::keyClick(offer(), Qt::Key_Escape);
    flush();
    EXPECT_EQ(offer(), nullptr);
    // Escape writes no 固定費記帳 record, so all five rows stay due.
    EXPECT_EQ(count("固定費記帳"), 0);
    MainWindow* f = window<MainWindow>(mainwin::names::kWindow);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isEnabled());
    f->reload(true);
    QCoreApplication::processEvents();
    ASSERT_NE(offer(), nullptr);
    EXPECT_EQ(rows(offer())->model()->rowCount(), 5);
    click(offer(), names::kOfferPassOver);
    flush();
    // Passing over records all five rows without writing any entry.
    EXPECT_EQ(count("固定費記帳"), 5);
    EXPECT_TRUE(entries().isEmpty());
    // April brings April's rent and March's phone only.
    ui::Clock::set(QDateTime(QDate(2024, 4, 1), QTime(9, 0)));
    window<MainWindow>(mainwin::names::kWindow)->reload(true);
    QCoreApplication::processEvents();
    ASSERT_NE(offer(), nullptr);
    EXPECT_EQ(rows(offer())->model()->rowCount(), 2);
}

TEST_F(FixedCostOfferTest, AFailedRegistrationWritesNothingAndSaysWhy) {
    openMain();
    ASSERT_NE(offer(), nullptr);
    // Only the insert of the record whose month is 202403 is refused; finding neither entries nor
    // records afterwards shows the registration is all or nothing.
    refuseWrites("固定費記帳", "INSERT", "NEW.月 = '202403'");
    click(offer(), names::kOfferRegister);
    allowWrites();
    EXPECT_NE(offer(), nullptr);
    EXPECT_TRUE(ui::MessageBox::lastText().startsWith("固定費を記帳できませんでした。何も登録されていません。\n"))
        << ui::MessageBox::lastText().toStdString();
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(count("固定費記帳"), 0);
}

TEST_F(FixedCostOfferTest, NothingIsOfferedOnAReadOnlyLedger) {
    session().replace(nullptr);
    {
        // The file is read-only only while the ledger is opened at startup; the connection keeps
        // its read-only state after the guard ends, as the next assertion checks.
        faults::ReadOnlyFile readOnly(ledgerPath());
        ASSERT_TRUE(startup::openLedgerAtStartup(session()));
    }
    ASSERT_TRUE(session().connection().readOnly());
    ui::MessageBox::setUnattended(true);
    MainWindow* f = openMain();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(offer(), nullptr);
    EXPECT_TRUE(f->isEnabled());
    // The read-only session is dropped before TearDown runs.
    session().replace(nullptr);
}
