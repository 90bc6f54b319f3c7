#include "mainwin/LedgerWatch.h"
#include "mainwin/MainWindow.h"
#include "mainwin/Startup.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "store/Backups.h"
#include "store/Session.h"
#include "store/Summary.h"
#include "tests/mainwin/WindowTest.h"
#include "tests/support/LedgerFaults.h"
#include <QCryptographicHash>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// The ledger as start-up meets it when it is not simply fine: read-only,
// damaged inside, or unreadable half-way through the load.
namespace names = mainwin::names;

namespace {

QByteArray digestOf(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// What an input method hands a text box when the user confirms a text.
void type(QWidget* box, const QString& text) {
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(box, &typed);
}

int shownContaining(const QString& part) {
    int n = 0;
    for (const auto& shown : ui::MessageBox::history()) n += shown.text.contains(part) ? 1 : 0;
    return n;
}

class LedgerStateTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ui::Clock::set(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        // Start-up opens the ledger itself, as the program does.
        session().replace(nullptr);
    }
    template <class C>
    C* ctl(QWidget* f, const QString& name) const { return control<C>(f, name); }
    // Runs the background check to its end, its message included.
    bool checkLedger() {
        mainwin::LedgerWatch* watch = mainwin::LedgerWatch::start(session(), ledgerPath());
        QSignalSpy done(watch, &mainwin::LedgerWatch::finished);
        EXPECT_TRUE(done.wait(60000));
        const bool damaged = !done.isEmpty() && done.front().front().toBool();
        delete watch;
        return damaged;
    }
};

} // namespace

// Everything of a read-only ledger is read and shown; one message says it
// is read-only, and a registration tried anyway says the same reason and
// stores nothing. (As root, the file is opened by an ordinary user.)
TEST_F(LedgerStateTest, ReadOnlyLedgerOpensWithOneMessage) {
    const QByteArray before = digestOf(ledgerPath());
    {
        faults::ReadOnlyFile readOnly(ledgerPath());
        ASSERT_TRUE(startup::openLedgerAtStartup(session()));
    }
    ASSERT_TRUE(session().connection().readOnly());
    EXPECT_TRUE(ui::MessageBox::history().empty());

    MainWindow* f = MainWindow::open(session());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_TRUE(ui::MessageBox::lastText().contains("読み取り専用")) << ui::MessageBox::lastText().toStdString();
    EXPECT_EQ(shownContaining("読み込めません"), 0);
    EXPECT_EQ(ctl<ui::Label>(f, names::panelName(0))->text(), "食費");
    EXPECT_EQ(ctl<ui::Label>(f, names::kCurrentTabLabel)->text(), "生活費");

    ui::ComboBox* category = ctl<ui::ComboBox>(f, names::entryCategory(0));
    category->showPopup(); // the list is filled when it opens
    category->hidePopup();
    category->setCurrentIndex(category->findText("食費"));
    type(ctl<ui::ComboBox>(f, names::entryPurpose(0))->lineEdit(), "パン");
    type(ctl<ui::TextBox>(f, names::entryAmount(0)), "500");
    QTest::mouseClick(ctl<ui::CommandButton>(f, QLatin1String(names::kRegisterButton)), Qt::LeftButton);
    ASSERT_EQ(ui::MessageBox::history().size(), 2u);
    // What failed, then on its own line why, in Japanese; the engine's words last.
    const QStringList said = ui::MessageBox::lastText().split('\n');
    ASSERT_EQ(said.size(), 2) << ui::MessageBox::lastText().toStdString();
    EXPECT_TRUE(said[0].startsWith("登録に失敗しました。"));
    EXPECT_TRUE(said[1].startsWith("台帳のファイルまたはフォルダが読み取り専用")) << said[1].toStdString();
    EXPECT_TRUE(said[1].endsWith("）"));
    EXPECT_EQ(session().connection().query("SELECT count(*) FROM データ").text(0), "0");
    session().replace(nullptr);
    EXPECT_EQ(digestOf(ledgerPath()), before);
}

// Reloading the main window (as after the settings or sign-in window) does
// not say again that the ledger is read-only.
TEST_F(LedgerStateTest, ReadOnlyIsSaidOnceAcrossReloads) {
    {
        faults::ReadOnlyFile readOnly(ledgerPath());
        ASSERT_TRUE(startup::openLedgerAtStartup(session()));
    }
    MainWindow* f = MainWindow::open(session());
    ASSERT_NE(f, nullptr);
    f->reload(true);
    EXPECT_NE(window<MainWindow>(names::kWindow), nullptr);
    EXPECT_EQ(shownContaining("読み取り専用"), 1);
    session().replace(nullptr);
}

// A read-only ledger written before the kept summary cannot be given one:
// it opens all the same and its totals are summed from the entries.
TEST_F(LedgerStateTest, ReadOnlyLedgerWithoutTheSummaryShowsItsTotals) {
    {
        session().replace(db::Connection::open(ledgerPath()));
        addEntry("20240105", "生活費", "食費", "パン", 300);
        addEntry("20240106", "生活費", "食費", "米", 2000);
        store::summary::drop(db());
        session().replace(nullptr);
    }
    {
        faults::ReadOnlyFile readOnly(ledgerPath());
        ASSERT_TRUE(startup::openLedgerAtStartup(session()));
    }
    ASSERT_FALSE(store::summary::present(session().connection()));
    MainWindow* f = MainWindow::open(session());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ctl<ui::Label>(f, names::panelName(0))->text(), "食費");
    EXPECT_EQ(ctl<ui::Label>(f, names::panelTotal(0))->text(), "2,300");
    EXPECT_EQ(shownContaining("累計金額を読み込めません"), 0);
    session().replace(nullptr);
}

// Damage past what start-up reads shows nothing at start-up; the check run
// once the window shows finds it and says so, with the advice to restore.
TEST_F(LedgerStateTest, DamagedLedgerIsToldAfterTheWindowShows) {
    faults::damageMiddlePage(ledgerPath());
    ASSERT_TRUE(startup::openLedgerAtStartup(session()));
    MainWindow* f = MainWindow::open(session());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(ui::MessageBox::history().empty()) << ui::MessageBox::lastText().toStdString();

    EXPECT_TRUE(checkLedger());
    ASSERT_EQ(shownContaining("台帳のファイルが壊れています。"), 1) << ui::MessageBox::lastText().toStdString();
    EXPECT_TRUE(ui::MessageBox::lastText().contains("バックアップ"));
    EXPECT_TRUE(ui::MessageBox::lastText().contains(QDir::toNativeSeparators(ledgerPath())));
}

// With a sound copy at hand, the damage message itself offers to restore it.
TEST_F(LedgerStateTest, DamagedLedgerOffersTheNewestSoundCopy) {
    ASSERT_TRUE(store::takeBackup(ledgerPath(), QDateTime(QDate(2024, 3, 9), QTime(20, 15))));
    faults::damageMiddlePage(ledgerPath());
    ASSERT_TRUE(startup::openLedgerAtStartup(session()));
    ASSERT_NE(MainWindow::open(session()), nullptr);
    const QByteArray damaged = digestOf(ledgerPath());

    ui::MessageBox::queueAnswers({ui::Answer::No});
    EXPECT_TRUE(checkLedger());
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    const auto& asked = ui::MessageBox::history().front();
    EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(asked.text.startsWith("台帳のファイルが壊れています。")) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains("復元しますか")) << asked.text.toStdString();
    EXPECT_EQ(digestOf(ledgerPath()), damaged);
}

// The offer can replace the ledger and rebuild the main window: it waits
// while another window has the main window disabled, and a finding about a
// ledger that a restore has since replaced is dropped.
TEST_F(LedgerStateTest, TheDamageMessageWaitsForTheMainWindowAndForgetsAReplacedLedger) {
    faults::damageMiddlePage(ledgerPath());
    ASSERT_TRUE(startup::openLedgerAtStartup(session()));
    MainWindow* f = MainWindow::open(session());
    ASSERT_NE(f, nullptr);
    f->setMainEnabled(false); // as when the list window is open
    EXPECT_TRUE(checkLedger());
    EXPECT_TRUE(ui::MessageBox::history().empty());
    f->setMainEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(shownContaining("台帳のファイルが壊れています。"), 1, 5000);

    ui::MessageBox::clearHistory();
    f->setMainEnabled(false);
    EXPECT_TRUE(checkLedger());
    session().replace(db::Connection::open(ledgerPath())); // as a restore does
    f->setMainEnabled(true);
    QTest::qWait(1200);
    EXPECT_EQ(shownContaining("台帳のファイルが壊れています。"), 0);
}

// Kept sums that disagree with sound entries (an outside program's write)
// are derived data: the check rebuilds them from the entries, says so in one
// sentence, and the panel shows the right totals; no copy is offered.
TEST_F(LedgerStateTest, KeptSumsThatDisagreeAreRebuiltFromTheEntries) {
    {
        session().replace(db::Connection::open(ledgerPath()));
        addEntry("20240105", "生活費", "食費", "パン", 300);
        addEntry("20240106", "生活費", "食費", "米", 2000);
        db().execute("UPDATE 集計 SET 整数和 = 整数和 + 105000 WHERE カテゴリ = '食費'");
        session().replace(nullptr);
    }
    ASSERT_TRUE(startup::openLedgerAtStartup(session()));
    MainWindow* f = MainWindow::open(session());
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ctl<ui::Label>(f, names::panelTotal(0))->text(), "107,300");

    EXPECT_FALSE(checkLedger());
    ASSERT_EQ(ui::MessageBox::history().size(), 1u) << ui::MessageBox::lastText().toStdString();
    EXPECT_EQ(ui::MessageBox::history().front().buttons, ui::Buttons::Ok);
    EXPECT_TRUE(ui::MessageBox::lastText().contains("集計し直しました")) << ui::MessageBox::lastText().toStdString();
    EXPECT_EQ(ctl<ui::Label>(window<MainWindow>(names::kWindow), names::panelTotal(0))->text(), "2,300");
    EXPECT_TRUE(store::summaryMatchesEntries(session().connection()));
    EXPECT_EQ(session().connection().query("SELECT count(*) FROM データ").field(0).toLongLong(), 2);
}

TEST_F(LedgerStateTest, SoundLedgerIsCheckedWithoutAWord) {
    ASSERT_TRUE(startup::openLedgerAtStartup(session()));
    ASSERT_NE(MainWindow::open(session()), nullptr);
    EXPECT_FALSE(checkLedger());
    EXPECT_TRUE(ui::MessageBox::history().empty()) << ui::MessageBox::lastText().toStdString();
}

// A load that fails is told once; the totals are not tried after it, and
// the buttons that need them stay off.
TEST_F(LedgerStateTest, FailedLoadGivesOneMessage) {
    ASSERT_TRUE(startup::openLedgerAtStartup(session()));
    session().connection().executeScript("DROP TABLE タブ; DROP TABLE カテゴリ");
    MainWindow* f = MainWindow::open(session());
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ui::MessageBox::history().size(), 1u) << ui::MessageBox::lastText().toStdString();
    EXPECT_TRUE(ui::MessageBox::lastText().startsWith("台帳を読み込めませんでした。\n"));
    for (const char* name : {names::kRegisterButton, names::kClearButton, names::kListButton, names::kCorrectionButton})
        EXPECT_FALSE(ctl<ui::CommandButton>(f, QLatin1String(name))->isEnabled()) << name;
}

// Without code page 932 in iconv the program says so and ends, rather than
// write CSV files in other bytes.
TEST_F(LedgerStateTest, MissingCodePageEndsTheProgramWithAMessage) {
    EXPECT_TRUE(startup::requireCp932(true));
    EXPECT_TRUE(ui::MessageBox::history().empty());
    EXPECT_FALSE(startup::requireCp932(false));
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_TRUE(ui::MessageBox::lastText().contains("CP932"));
    EXPECT_TRUE(ui::MessageBox::lastText().contains("終了します"));
}
