/*
 * Gives each case a fresh ledger in its own temporary folder and resets the program-wide UI state
 * before and after the case. The helpers write rows through the same connection the windows use.
 * refuseWrites and allowWrites add and drop triggers that make the engine reject chosen writes.
 */
#include "tests/support/TempLedger.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/Program.h"
#include "platform/ui/MainHost.h"
#include "store/Ledger.h"
#include <QDir>

void LedgerTest::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    // The program folder is set before the ledger is created, so the program and the test agree on
    // where the ledger lives.
    ui::Program::setFolder(dir_.path());
    ui::Program::resetEnded();
    ui::MessageBox::clearHistory();
    ui::PrintDialog::clearAnswers();
    ui::Clock::reset();
    // The session takes over the new connection, so db() and the windows share it.
    session_.replace(store::createLedger(ledgerPath()));
}

void LedgerTest::TearDown() {
    ui::MessageBox::clearHistory();
    ui::PrintDialog::clearAnswers();
    ui::Clock::reset();
    // A host left current by a case would otherwise be used by the next one.
    ui::MainHost::setCurrent(nullptr);
    // The connection is closed here, before dir_ removes the folder and the ledger in it.
    session_.replace(nullptr);
}

db::Connection& LedgerTest::db() { return session().connection(); }

store::Session& LedgerTest::session() { return session_; }

QString LedgerTest::ledgerPath() const { return QDir(dir_.path()).filePath(QStringLiteral("data.mdb")); }

void LedgerTest::addTab(const QString& name) {
    db().execute(QStringLiteral("INSERT INTO タブ (タブ名称) VALUES(?)"), {name});
}

void LedgerTest::addCategory(const QString& tab, const QString& name, int start, int end, bool collecting,
                             bool monthly) {
    db().execute(QStringLiteral("INSERT INTO カテゴリ (タブ名称,カテゴリ名称,開始,終了,集約,月締め) VALUES(?,?,?,?,?,?)"),
                 {tab, name, start, end, collecting, monthly});
}

void LedgerTest::setClosingDay(const QString& tab, const QString& day) {
    // Deleting first keeps at most one closing-day row per tab, whatever was there before.
    db().execute(QStringLiteral("DELETE FROM ツール WHERE ツール名 = ?"), {tab});
    db().execute(QStringLiteral("INSERT INTO ツール (ツール名,パス) VALUES(?,?)"), {tab, day});
}

void LedgerTest::addEntry(const QString& date, const QString& tab, const QString& category,
                          const QString& purpose, const QVariant& amount) {
    db().execute(QStringLiteral("INSERT INTO データ (日付,タブ,カテゴリ,用途,金額) VALUES(?,?,?,?,?)"),
                 {date, tab, category, purpose, amount});
}

void LedgerTest::clearBooks() {
    db().executeScript(QStringLiteral("DELETE FROM タブ; DELETE FROM カテゴリ; DELETE FROM ツール;"));
}

QString LedgerTest::param(const QString& key) {
    db::Recordset rs = db().query(QStringLiteral("SELECT 値 FROM パラメータ WHERE パラメータ = ?"), {key});
    // An unknown key gives an empty string.
    return rs.eof() ? QString() : rs.text(0);
}

void LedgerTest::refuseWrites(const QString& table, const QString& event, const QString& when) {
    // A counter over the whole run gives each trigger its own name, so calls on the same table and
    // event do not clash.
    static int n = 0;
    db().executeScript(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE %2 ON %3 %4 BEGIN SELECT RAISE(ABORT, 'refused'); END;")
                           .arg(++n)
                           .arg(event, table, when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when));
}

void LedgerTest::allowWrites() {
    // The escape makes the underscore literal, so only triggers named refuse_ are matched.
    db::Recordset rs = db().query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'refuse\\_%' ESCAPE '\\'"));
    QStringList names;
    // The names are gathered first, so no trigger is dropped while its query is still being read.
    for (; !rs.eof(); rs.moveNext()) names << rs.text(0);
    for (const QString& name : names) db().executeScript(QStringLiteral("DROP TRIGGER %1;").arg(name));
}

void LedgerTest::addChartSample() {
    clearBooks();
    addTab("家計");
    addCategory("家計", "食費");
    addCategory("家計", "日用品");
    addCategory("家計", "小計", 0, 1);
    addCategory("家計", "雑費", 99, 99, true);
    addCategory("家計", "返金");
    addEntry("20240105", "家計", "食費", "a", 1000);
    addEntry("20240120", "家計", "食費", "b", 2500);
    addEntry("20240301", "家計", "食費", "c", 300);
    addEntry("20240110", "家計", "日用品", "d", 800);
    // Filed under an aggregate row and under a category the tab lacks, as the header describes.
    addEntry("20240115", "家計", "小計", "filed under the aggregate row", 5000);
    addEntry("20240305", "家計", "交際費", "no such category", 700);
    addEntry("20240302", "家計", "返金", "e", -1200);
}

qlonglong LedgerTest::count(const QString& table) {
    // Table names here come from the tests themselves.
    return db().query(QStringLiteral("SELECT count(*) FROM ") + table).field(0).toLongLong();
}
