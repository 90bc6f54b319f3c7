/*
 * Drives startup::openLedgerAtStartup against a temporary program folder, feeding preset answers
 * to its message boxes and reading back what was shown. The cases cover a missing ledger (created
 * on yes, nothing on no), files that are not ledgers, old Jet files, damaged ledgers with a backup
 * to restore, a ledger path set outside the program folder, and a ledger lacking its kept totals.
 * Where start-up returns false, the session is checked to be closed and the file's bytes to be
 * unchanged. The fixture points the program at the temporary folder and empties the session before
 * and after every test.
 */
#include "mainwin/Startup.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Program.h"
#include "store/Backups.h"
#include "platform/db/FileCheck.h"
#include "tests/support/LedgerFaults.h"
#include "store/Ledger.h"
#include "platform/ui/Clock.h"
#include "platform/db/Transaction.h"
#include "store/Session.h"
#include "store/WindowParameters.h"
#include "store/Summary.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace {

// A program folder without a ledger in it.
class StartupTest : public ::testing::Test {
protected:
    // With the program folder set to the temporary directory, path() is the ledger start-up uses
    // when no other ledger path has been set, as the first test checks.
    void SetUp() override {
        ui::Program::setFolder(dir.path());
        ui::Program::resetEnded();
        ui::MessageBox::clearHistory();
        // Every test begins with no ledger open; TearDown empties the session again so no
        // connection outlives the test.
        session().replace(nullptr);
    }
    void TearDown() override {
        session().replace(nullptr);
        ui::MessageBox::clearHistory();
    }
    // The program's session, which start-up opens the ledger in.
    store::Session& session() { return session_; }
    store::Session session_;
    QString path() const { return QDir(dir.path()).filePath("data.mdb"); }
    // A fatal ASSERT in this void helper returns from the helper only; the test goes on and
    // reports the failure.
    void write(const QByteArray& bytes) {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read() {
        QFile f(path());
        // An absent or unreadable file reads as an empty byte array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

} // namespace

// A single yes/no question that names the path; yes creates a ledger that has at least one tab and
// the window parameter 帳簿位置x set to "1500".
TEST_F(StartupTest, MissingLedgerIsCreatedWhenTheUserAgrees) {
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    EXPECT_TRUE(startup::openLedgerAtStartup(session()));
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    const auto& asked = ui::MessageBox::history().front();
    EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
    EXPECT_EQ(asked.title, "メッセージ");
    EXPECT_TRUE(asked.text.contains(QDir::toNativeSeparators(path())));
    ASSERT_TRUE(session().isOpen());
    EXPECT_EQ(session().connection().path(), path());
    EXPECT_FALSE(session().connection().query("SELECT タブ名称 FROM タブ").eof());
    EXPECT_EQ(store::windowParameter(session().connection(), "帳簿位置x"), "1500");
}

// A journal left where the ledger is to be made belongs to a database gone:
// the new ledger does not take it for its own.
TEST_F(StartupTest, ANewLedgerTakesNoJournalLeftWhereItIsMade) {
    faults::putForeignJournal(path());
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    ASSERT_TRUE(startup::openLedgerAtStartup(session())) << ui::MessageBox::lastText().toStdString();
    // After creation no -journal file may remain beside the ledger, and the new ledger holds no
    // entries.
    EXPECT_FALSE(QFile::exists(path() + "-journal"));
    EXPECT_EQ(session().connection().query("SELECT count(*) FROM データ").field(0).toLongLong(), 0);
    EXPECT_FALSE(session().connection().query("SELECT タブ名称 FROM タブ").eof());
    // The session is closed first so that integrityCheck reads the file with no connection of
    // start-up's still open.
    session().replace(nullptr);
    EXPECT_EQ(db::integrityCheck(path()), "ok");
}

// On no, start-up creates no file and leaves the session closed.
TEST_F(StartupTest, MissingLedgerAndNoEndsWithoutAFile) {
    ui::MessageBox::queueAnswers({ui::Answer::No});
    EXPECT_FALSE(startup::openLedgerAtStartup(session()));
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_FALSE(session().isOpen());
}

TEST_F(StartupTest, UnusableFileIsNamedAndLeftAsItIs) {
    // QByteArray with a length of 16 keeps the terminating zero of the 15-character SQLite header
    // string; 100 zero bytes follow. The result begins like a SQLite file but holds no tables. The
    // other case is plain text.
    QByteArray noTables("SQLite format 3", 16);
    const QByteArray files[] = {QByteArray("これは台帳ではありません"), noTables + QByteArray(100, '\0')};
    for (const QByteArray& bytes : files) {
        write(bytes);
        ui::MessageBox::clearHistory();
        EXPECT_FALSE(startup::openLedgerAtStartup(session()));
        ASSERT_EQ(ui::MessageBox::history().size(), 1u);
        const auto& told = ui::MessageBox::history().front();
        EXPECT_EQ(told.buttons, ui::Buttons::Ok);
        EXPECT_TRUE(told.text.contains(QDir::toNativeSeparators(path()))) << told.text.toStdString();
        // More than two lines: the path and at least one line of reason after it.
        EXPECT_GT(told.text.split('\n').size(), 2) << "a reason follows the path";
        EXPECT_EQ(read(), bytes);
        EXPECT_FALSE(session().isOpen());
    }
}

TEST_F(StartupTest, OldAccessLedgerNotConvertedEndsAndStaysAsItWas) {
    // 64 zero bytes with "Standard Jet DB" written from offset 4. Start-up must ask yes/no, and on
    // no it makes no .jet copy and leaves the bytes as written.
    QByteArray jet(64, '\0');
    jet.replace(4, 15, "Standard Jet DB");
    write(jet);
    ui::MessageBox::queueAnswers({ui::Answer::No});
    EXPECT_FALSE(startup::openLedgerAtStartup(session()));
    EXPECT_EQ(ui::MessageBox::history().front().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(read(), jet);
    EXPECT_FALSE(QFile::exists(path() + ".jet"));
    EXPECT_FALSE(session().isOpen());
}

TEST_F(StartupTest, LedgerWithoutItsTablesIsRefusedUnchanged) {
    {
        // A real SQLite database whose only table is 他の表; the inner scope closes it before the
        // bytes are read for comparison.
        auto c = db::Connection::open(path(), db::Connection::Mode::Create);
        c->execute("CREATE TABLE 他の表 (a)");
    }
    const QByteArray before = read();
    EXPECT_FALSE(startup::openLedgerAtStartup(session()));
    EXPECT_TRUE(ui::MessageBox::lastText().contains("テーブル"));
    EXPECT_EQ(read(), before);
}

// A ledger the program cannot use at all, with sound copies beside it: the
// newest is offered before the program ends. On いいえ the file stays as it
// was; on はい it is kept byte for byte as a damaged copy and the copy takes
// its place. The header is judged before anything is written, so a file whose
// faults the engine would read past is offered too, and kept as found.
TEST_F(StartupTest, AnUnusableLedgerIsOfferedItsNewestSoundCopy) {
    // atByte(at, bytes) makes a harm that overwrites bytes.size() bytes starting at offset at. For
    // example, atByte(0, 16 × 'x') replaces the first 16 bytes.
    const auto atByte = [](int at, const QByteArray& bytes) {
        return [=](QByteArray& b) { b.replace(at, bytes.size(), bytes); };
    };
    struct Case {
        const char* what;
        std::function<void(QByteArray&)> harm;
    };
    const Case cases[] = {
        {"empty", [](QByteArray& b) { b.clear(); }},
        {"its first page only", [](QByteArray& b) { b.truncate(4096); }},
        {"cut short", [](QByteArray& b) { b.truncate(b.size() / 2); }},
        {"its header overwritten", atByte(0, QByteArray(16, 'x'))},
        {"a text file", [](QByteArray& b) { b = "家計簿のメモ\n"; }},
        {"garbage over the change counter and size", atByte(24, QByteArray("\x5a\x17\x99\x03\x44\x01\x02\x7f", 8))},
        {"bytes reserved at the end of each page", atByte(20, QByteArray("\x08", 1))},
    };
    ui::Clock::set(QDateTime(QDate(2024, 5, 20), QTime(8, 30)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is wiped and remade for each case, so each starts with one fresh ledger and
        // one backup, and the damaged-copy check can expect exactly one file.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        {
            auto ledger = store::createLedger(path());
            db::Transaction tx(*ledger);
            // 400 rows in a single transaction, so the row count after restoring shows the
            // backup's data came back whole.
            for (int i = 0; i < 400; ++i)
                ledger->execute("INSERT INTO データ (日付,タブ,カテゴリ,用途,金額) VALUES('20240301','生活費','食費','パン',?)", {i});
            tx.commit();
        }
        // The backup is stamped 19 May 08:00, a day before the pinned clock; the offer must show
        // that stamp as 2024/05/19 08:00:00.
        ASSERT_TRUE(store::takeBackup(path(), QDateTime(QDate(2024, 5, 19), QTime(8, 0))));
        QByteArray bytes = read();
        c.harm(bytes);
        write(bytes);

        ui::MessageBox::clearHistory();
        // First pass, answering no: start-up fails, the first box is the yes/no offer and the last
        // is the end notice, and the harmed bytes stay in place.
        ui::MessageBox::queueAnswers({ui::Answer::No});
        EXPECT_FALSE(startup::openLedgerAtStartup(session()));
        ASSERT_GE(ui::MessageBox::history().size(), 1u);
        const auto& offer = ui::MessageBox::history().front();
        EXPECT_EQ(offer.buttons, ui::Buttons::YesNo);
        EXPECT_TRUE(offer.text.startsWith("台帳ファイルを使用できません。")) << offer.text.toStdString();
        EXPECT_TRUE(offer.text.contains("2024/05/19 08:00:00")) << offer.text.toStdString();
        EXPECT_TRUE(ui::MessageBox::lastText().startsWith("台帳ファイルを使用できないため終了します。"))
            << ui::MessageBox::lastText().toStdString();
        EXPECT_EQ(read(), bytes);
        EXPECT_FALSE(session().isOpen());

        ui::MessageBox::clearHistory();
        // Second pass: yes to the offer, then Ok for the box reporting the restore. The backup's
        // 400 rows are back, and the harmed file is kept in the backup folder as the only
        // *-damaged.mdb.
        ui::MessageBox::queueAnswers({ui::Answer::Yes, ui::Answer::Ok});
        ASSERT_TRUE(startup::openLedgerAtStartup(session())) << ui::MessageBox::lastText().toStdString();
        EXPECT_TRUE(ui::MessageBox::lastText().contains("復元しました")) << ui::MessageBox::lastText().toStdString();
        EXPECT_EQ(session().connection().query("SELECT count(*) FROM データ").field(0).toLongLong(), 400);
        const QDir backups(store::backupFolder(path()));
        const QStringList kept = backups.entryList({"*-damaged.mdb"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << backups.entryList(QDir::Files).join(' ').toStdString();
        QFile keptFile(backups.filePath(kept.front()));
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
        EXPECT_TRUE(keptFile.readAll() == bytes) << "kept byte for byte";
        // The restored ledger is closed before the next case removes the folder.
        session().replace(nullptr);
    }
    // The clock goes back to real time so later tests do not run at the pinned date.
    ui::Clock::reset();
}

TEST_F(StartupTest, ExistingLedgerOpensWithoutAsking) {
    // The first call creates the ledger on yes. The second call, on the existing file, must open
    // it without showing any box.
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    ASSERT_TRUE(startup::openLedgerAtStartup(session()));
    session().replace(nullptr);
    ui::MessageBox::clearHistory();
    EXPECT_TRUE(startup::openLedgerAtStartup(session()));
    EXPECT_TRUE(ui::MessageBox::history().empty());
    EXPECT_TRUE(session().isOpen());
}

TEST_F(StartupTest, LedgerElsewhereIsCreatedWithItsFolder) {
    // A ledger path under folders that do not exist yet; start-up must make them, and the program
    // folder must get no data.mdb.
    const QString elsewhere = QDir(dir.path()).filePath("user/data/kichoroku/data.mdb");
    ui::Program::setLedgerPath(elsewhere);
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    EXPECT_TRUE(startup::openLedgerAtStartup(session()));
    EXPECT_TRUE(ui::MessageBox::history().front().text.contains(QDir::toNativeSeparators(elsewhere)));
    EXPECT_EQ(session().connection().path(), elsewhere);
    EXPECT_EQ(store::fileKind(elsewhere), store::FileKind::Ledger);
    EXPECT_FALSE(QFile::exists(path())) << "nothing in the program folder";
}

TEST_F(StartupTest, FolderThatCannotBeMadeIsNamedAndNothingIsCreated) {
    // data.mdb is made a plain file and the ledger is set to a path beneath it, so its folder
    // cannot be made. After yes there are two boxes: the question, then a failure naming the path
    // and the folder.
    write("a file, not a folder");
    const QString under = QDir(path()).filePath("data.mdb");
    ui::Program::setLedgerPath(under);
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    EXPECT_FALSE(startup::openLedgerAtStartup(session()));
    ASSERT_EQ(ui::MessageBox::history().size(), 2u);
    EXPECT_TRUE(ui::MessageBox::lastText().contains(QDir::toNativeSeparators(under)));
    EXPECT_TRUE(ui::MessageBox::lastText().contains("フォルダー"));
    EXPECT_EQ(read(), "a file, not a folder");
    EXPECT_FALSE(session().isOpen());
}

TEST_F(StartupTest, OldAccessLedgerElsewhereIsConvertedInItsOwnFolder) {
    const QString folder = QDir(dir.path()).filePath("books");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString ledger = QDir(folder).filePath("data.mdb");
    // The copy is made owner read/write so the conversion can replace and keep it even if the
    // fixture copy arrives read-only.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KICHOROKU_FIXTURES "/jet/ledger_basic.mdb"), ledger));
    QFile::setPermissions(ledger, QFile::ReadOwner | QFile::WriteOwner);
    ui::Program::setLedgerPath(ledger);
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    EXPECT_TRUE(startup::openLedgerAtStartup(session()));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({"data.mdb", "data.mdb.jet"}));
    EXPECT_EQ(session().connection().path(), ledger);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList()) << "nothing in the program folder";
}

// Builds a ledger, drops its summary and adds one entry. Opening it must rebuild the summary
// without showing a box, and the summary must then match the entries.
TEST_F(StartupTest, ALedgerWithoutKeptTotalsGetsThemAtStartUp) {
    {
        auto c = store::createLedger(path());
        store::summary::drop(*c);
        c->execute("INSERT INTO データ (日付,タブ,カテゴリ,用途,金額) VALUES('20240301','生活費','食費','',120)");
    }
    EXPECT_TRUE(startup::openLedgerAtStartup(session()));
    EXPECT_TRUE(ui::MessageBox::history().empty());
    EXPECT_TRUE(store::summary::present(session().connection()));
    EXPECT_TRUE(store::summaryMatchesEntries(session().connection()));
}
