/*
 * Tests taking and restoring ledger copies through a real main window and its settings window, the
 * way a user meets them. The fixture fixes the clock, seeds entries in one transaction, and lists
 * the copies in the ledger's backup folder by file name. Teardown waits for any copy still running
 * before it deletes every top-level window. The tests cover a copy that runs while rows are being
 * registered, the once-a-day copy, a copy that cannot be written, restore from the settings page
 * (plain, with a password, and from a damaged copy) and the restore offered when a copy is
 * damaged. They check message box history, entry counts and panel totals.
 */
#include "mainwin/Backups.h"
#include "mainwin/MainWindow.h"
#include "platform/db/FileCheck.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "settings/BackupJob.h"
#include "settings/BackupPage.h"
#include "settings/SettingsWindow.h"
#include "signin/SignInWindow.h"
#include "store/Backups.h"
#include "tests/support/Outcome.h"
#include "store/Ledger.h"
#include "store/PasswordHash.h"
#include "tests/mainwin/WindowTest.h"
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QTest>
#include <semaphore>

// Copies taken and restored as the user meets them, on a real main window.
namespace names = mainwin::names;

namespace {

class BackupOnMainWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The fixed time names the copies: 2024-03-10 09:05:07 gives data-20240310-090507.mdb, as
        // TheDaysFirstStartTakesOneCopy expects.
        ui::Clock::set(QDateTime(QDate(2024, 3, 10), QTime(9, 5, 7)));
    }
    void TearDown() override {
        // A copy still running on its worker must end before its windows and the ledger go away.
        BackupJob::waitForRunning();
        // Windows are gathered into guarded pointers first, so one whose deletion also destroys
        // another leaves a null pointer rather than a dangling one.
        QList<QPointer<QWidget>> windows;
        flush();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!w->parentWidget()) windows << w;
        for (const QPointer<QWidget>& w : windows) delete w.data();
        WindowTest::TearDown();
    }

    MainWindow* openMain() {
        MainWindow* f = MainWindow::open();
        EXPECT_NE(f, nullptr);
        return f;
    }
    static void click(QWidget* form, const char* name) {
        QTest::mouseClick(form->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }
    // Panel totals are formatted text with thousands separators, e.g. "3,100".
    static QString total(QWidget* form, int row) { return form->findChild<ui::Label*>(names::panelTotal(row))->text(); }
    // Entries of 食費, in one transaction.
    void addFood(int n, int amount) {
        // All n inserts commit together; 300 rows make one commit, not 300.
        db::Transaction tx(db());
        for (int i = 0; i < n; ++i) addEntry("20240301", "生活費", "食費", "パン", amount);
        tx.commit();
    }
    QStringList copies() const {
        // Names carry the timestamp as yyyyMMdd-hhmmss, so name order is also oldest-first date
        // order.
        return QDir(store::backupFolder(ledgerPath())).entryList({"data-*.mdb"}, QDir::Files, QDir::Name);
    }
    static qlonglong entriesIn(const QString& path) {
        // The count is read from the file at path itself, not from the live ledger.
        return store::openLedger(path)->query("SELECT count(*) FROM データ").field(0).toLongLong();
    }
    // Opens the settings window from the main window on its backup page.
    SettingsWindow* openBackupPage(MainWindow* main) {
        click(main, names::kSettingsButton);
        auto* s = window<SettingsWindow>(settings::names::kWindow);
        EXPECT_NE(s, nullptr);
        auto* strip = s->findChild<ui::TabStrip*>(settings::names::kPageStrip);
        // The caption is checked before the fourth tab (index 3) is clicked, so a reordered strip
        // fails here rather than opening another page.
        EXPECT_EQ(strip->tabText(3), "バックアップ");
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(3).center());
        return s;
    }
};

TEST_F(BackupOnMainWindow, ACopyTakenWhileEntriesAreRegisteredIsConsistentAndOpens) {
    // 300 rows of 10 make the total 3,000, and 3 registrations of 100 add 300 more.
    addFood(300, 10);  // some pages to copy one at a time
    MainWindow* main = openMain();
    // The worker stops after each of its first steps until the main window has registered.
    std::binary_semaphore stepped(0), registered(0);
    int pauses = 3;
    store::BackupOptions slow;
    slow.pace = {1, 0};
    slow.progress = [&](int, int) {
        if (pauses > 0) {
            --pauses;
            stepped.release();
            registered.acquire();
        }
        // Returning true lets the copy go on.
        return true;
    };
    ASSERT_NE(BackupJob::start(ledgerPath(), QDateTime(ui::Clock::today(), ui::Clock::now()), slow), nullptr);
    for (int k = 0; k < 3; ++k) {
        stepped.acquire();
        auto* category = main->findChild<ui::ComboBox*>(names::entryCategory(0));
        category->showPopup();
        category->hidePopup();
        category->setCurrentIndex(category->findText("食費"));
        // Purpose and amount arrive as committed input-method text, so they pass through the same
        // handlers as typed input.
        QInputMethodEvent purpose;
        purpose.setCommitString("パン");
        QApplication::sendEvent(main->findChild<ui::ComboBox*>(names::entryPurpose(0))->lineEdit(), &purpose);
        QInputMethodEvent amount;
        amount.setCommitString("100");
        QApplication::sendEvent(main->findChild<ui::TextBox*>(names::entryAmount(0)), &amount);
        click(main, names::kRegisterButton);
        registered.release();
    }
    std::optional<store::BackupResult> result;
    // The result is captured from the job's finished signal, connected before waiting so it is not
    // missed.
    QObject::connect(BackupJob::running(), &BackupJob::finished, [&](const store::BackupResult& r) { result.emplace(r); });
    BackupJob::waitForRunning();

    EXPECT_TRUE(ui::MessageBox::history().empty()) << ui::MessageBox::lastText().toStdString();
    ASSERT_TRUE(result && *result) << (result ? reasonOf(*result).toStdString() : std::string());
    // 303 = 300 seeded rows + 3 registered while the copy ran.
    EXPECT_EQ(count("データ"), 303);
    EXPECT_EQ(db::integrityCheck((*result)->path), "ok");
    // The copy is the ledger as it was after the last registration, not a mix.
    EXPECT_EQ(entriesIn((*result)->path), 303);
    // 300 × 10 + 3 × 100 = 3,300, so the copy holds all three registrations.
    EXPECT_EQ(store::openLedger((*result)->path)->query("SELECT sum(金額) FROM データ").field(0).toLongLong(), 3300);
}

TEST_F(BackupOnMainWindow, TheDaysFirstStartTakesOneCopy) {
    openMain();
    mainwin::startDailyBackup();
    BackupJob::waitForRunning();
    EXPECT_EQ(copies(), QStringList{"data-20240310-090507.mdb"});
    // Later starts that day take none; the next day's first does.
    ui::Clock::set(QDateTime(QDate(2024, 3, 10), QTime(18, 0)));
    mainwin::startDailyBackup();
    BackupJob::waitForRunning();
    EXPECT_EQ(copies(), QStringList{"data-20240310-090507.mdb"});
    ui::Clock::set(QDateTime(QDate(2024, 3, 11), QTime(7, 0)));
    mainwin::startDailyBackup();
    BackupJob::waitForRunning();
    // The first start on 2024-03-11 adds a second copy, and no message is shown.
    EXPECT_EQ(copies().size(), 2);
    EXPECT_TRUE(ui::MessageBox::history().empty());
}

TEST_F(BackupOnMainWindow, ACopyThatCannotBeWrittenIsToldOnceAndTheWorkGoesOn) {
    addFood(2, 50);
    // An empty plain file takes the backup folder's path, so the copy cannot be written there; the
    // message is expected to mention a file of the same name.
    QFile plain(store::backupFolder(ledgerPath()));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    MainWindow* main = openMain();
    mainwin::startDailyBackup();
    BackupJob::waitForRunning();

    // The failure is told exactly once.
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    const QString told = ui::MessageBox::lastText();
    EXPECT_TRUE(told.contains("バックアップを作成できませんでした")) << told.toStdString();
    EXPECT_TRUE(told.contains("同じ名前のファイル")) << told.toStdString();
    EXPECT_EQ(count("データ"), 2);
    // 2 × 50 = 100; the ledger and the window are left as they were.
    EXPECT_EQ(total(main, 0), "100");
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->isEnabled());
}

TEST_F(BackupOnMainWindow, RestoreFromTheSettingsPageReplacesTheLedgerAndShowsItsTotals) {
    addFood(2, 500);
    // The copy holds 2 × 500 = 1,000; three more rows of 700 make the live total 1,000 + 2,100 =
    // 3,100.
    const QString copy = store::takeBackup(ledgerPath(), QDateTime(QDate(2024, 3, 9), QTime(8, 0)))->path;
    addFood(3, 700);
    MainWindow* main = openMain();
    ASSERT_EQ(total(main, 0), "3,100");
    SettingsWindow* s = openBackupPage(main);
    auto* grid = s->findChild<ui::FlexGrid*>(settings::names::kBackupGrid);
    // Row 1 lists the copy with its time and its 2 entries.
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->text(1, 0), "2024/03/09 08:00:00");
    EXPECT_EQ(grid->text(1, 1), "2");

    // Yes confirms the restore and Ok closes the result, so two message boxes are expected.
    ui::MessageBox::queueAnswers({ui::Answer::Yes, ui::Answer::Ok});
    click(s, settings::names::kRestoreButton);

    ASSERT_EQ(ui::MessageBox::history().size(), 2u) << ui::MessageBox::lastText().toStdString();
    EXPECT_TRUE(ui::MessageBox::lastText().contains("復元しました")) << ui::MessageBox::lastText().toStdString();
    EXPECT_EQ(window(settings::names::kWindow), nullptr);
    auto* fresh = window<MainWindow>(names::kWindow);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isVisible());
    // The new main window shows the copy's total, 2 × 500 = 1,000.
    EXPECT_EQ(total(fresh, 0), "1,000");
    EXPECT_EQ(count("データ"), 2);
    // The ledger it replaced is kept as the newest copy; the chosen copy is untouched.
    ASSERT_EQ(copies().size(), 2);
    // listCopies puts the newest copy first; it holds the replaced ledger's 5 entries (2 + 3).
    EXPECT_EQ(entriesIn(store::listCopies(ledgerPath())[0].path), 5);
    EXPECT_EQ(entriesIn(copy), 2);
}

TEST_F(BackupOnMainWindow, ARestoredLedgerWithAPasswordAsksForIt) {
    // The copy keeps the digest of "secret". The live ledger's 認証 is then set to 'A', and the main
    // window opens visible without signing in.
    db().execute("UPDATE 個人情報 SET 認証 = ?", {*store::password::oldDigest("secret")});
    const QString copy = store::takeBackup(ledgerPath(), QDateTime(QDate(2024, 3, 9), QTime(8, 0)))->path;
    db().execute("UPDATE 個人情報 SET 認証 = 'A'");
    MainWindow* main = openMain();
    ASSERT_TRUE(main->isVisible());
    SettingsWindow* s = openBackupPage(main);
    ui::MessageBox::queueAnswers({ui::Answer::Yes, ui::Answer::Ok});
    click(s, settings::names::kRestoreButton);

    // The restored ledger brings the password back, so sign-in is shown and the new main window
    // stays hidden.
    auto* signIn = window(signin::names::kWindow);
    ASSERT_NE(signIn, nullptr);
    EXPECT_TRUE(signIn->isVisible());
    auto* fresh = window<MainWindow>(names::kWindow);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->isVisible());
    EXPECT_EQ(entriesIn(copy), 0);
}

TEST_F(BackupOnMainWindow, ADamagedCopyIsRefusedOnThePageAndNothingChanges) {
    // Overwriting 16,384 bytes from offset 8,192 with a repeated byte damages the copy; the 300
    // rows make the file long enough to reach that range.
    addFood(300, 10);
    const QString copy = store::takeBackup(ledgerPath(), QDateTime(QDate(2024, 3, 9), QTime(8, 0)))->path;
    {
        QFile f(copy);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(4096 * 2);
        f.write(QByteArray(4096 * 4, '\x5a'));
    }
    MainWindow* main = openMain();
    SettingsWindow* s = openBackupPage(main);
    ui::MessageBox::queueAnswers({ui::Answer::Yes, ui::Answer::Ok});
    click(s, settings::names::kRestoreButton);

    EXPECT_TRUE(ui::MessageBox::lastText().contains("復元できませんでした")) << ui::MessageBox::lastText().toStdString();
    // The settings window stays open; no copy is added, and the live ledger keeps 300 rows
    // totalling 3,000.
    EXPECT_EQ(window(settings::names::kWindow), s);
    EXPECT_EQ(copies(), QStringList{QFileInfo(copy).fileName()});
    EXPECT_EQ(count("データ"), 300);
    EXPECT_EQ(total(main, 0), "3,000");
}

TEST_F(BackupOnMainWindow, TheDamageOfferRestoresTheNewestGoodCopyOnlyOnYes) {
    addFood(1, 100);
    store::takeBackup(ledgerPath(), QDateTime(QDate(2024, 3, 8), QTime(8, 0)));
    addFood(1, 100);
    const QString bad = store::takeBackup(ledgerPath(), QDateTime(QDate(2024, 3, 9), QTime(8, 0)))->path;
    // The 03-09 copy is truncated to 100 bytes, leaving the 03-08 copy (1 entry) as the newest
    // good one; the live ledger has 3 entries.
    QFile(bad).resize(100);  // cut short: no longer a ledger
    addFood(1, 100);
    openMain();

    struct Case { ui::Answer answer; bool restored; qlonglong entries; };
    // No runs first, so that case still finds the live ledger's 3 entries (total 300). Yes then
    // restores the 03-08 copy: 1 entry, total 100.
    for (const Case& c : {Case{ui::Answer::No, false, 3}, Case{ui::Answer::Yes, true, 1}}) {
        ui::MessageBox::clearHistory();
        ui::MessageBox::queueAnswers({c.answer, ui::Answer::Ok});
        // The main window is looked up on each pass, since a restore replaces it.
        auto* main = window<MainWindow>(names::kWindow);
        EXPECT_EQ(mainwin::offerRestore(session(), main), c.restored);
        EXPECT_TRUE(ui::MessageBox::history().front().text.contains("2024/03/08 08:00:00"))
            << ui::MessageBox::history().front().text.toStdString();
        EXPECT_EQ(count("データ"), c.entries);
        auto* shown = window<MainWindow>(names::kWindow);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(total(shown, 0), QString::number(c.entries * 100));
    }
}

} // namespace
