/*
 * Checks that DbError turns an engine result code into a reason a user can read: a sentence chosen
 * by code, followed by the engine's own message in full-width parentheses. Extended codes such as
 * SQLITE_READONLY_DIRECTORY and SQLITE_IOERR_WRITE are expected to get the same sentence as their
 * primary code. A second case damages a real database file and checks the reason given when it is
 * read.
 */
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A user who reads no English still learns why: the reason leads in
// Japanese and the engine's words only follow in （）.
TEST(DbError, ReasonIsJapaneseFromTheErrorCode) {
    const struct {
        int code;
        const char* engine;
        const char* japanese;
    } cases[] = {
        {SQLITE_FULL, "database or disk is full", "ディスクの空き容量が足りません。"},
        {SQLITE_READONLY, "attempt to write a readonly database", "読み取り専用"},
        {SQLITE_READONLY_DIRECTORY, "attempt to write a readonly database", "読み取り専用"},
        {SQLITE_BUSY, "database is locked", "ほかのプログラムで使用中"},
        {SQLITE_LOCKED, "database table is locked", "ほかのプログラムで使用中"},
        {SQLITE_CORRUPT, "database disk image is malformed", "壊れています"},
        {SQLITE_NOTADB, "file is not a database", "壊れています"},
        {SQLITE_IOERR_WRITE, "disk I/O error", "入出力エラー"},
        {SQLITE_CANTOPEN, "unable to open database file", "開けません"},
        {SQLITE_CONSTRAINT_TRIGGER, "refused", "データベースの処理に失敗しました。"},
    };
    // For each case the sentence must appear, the reason must not open with the engine text, and
    // it must close with that text in full-width parentheses.
    for (const auto& c : cases) {
        const QString r = db::DbError(c.code, c.engine).reason();
        EXPECT_TRUE(r.contains(QString::fromUtf8(c.japanese)))
            << c.code << " " << r.toStdString();
        EXPECT_FALSE(r.startsWith(QString::fromUtf8(c.engine))) << c.code;
        EXPECT_TRUE(r.endsWith(QStringLiteral("（") + c.engine + QStringLiteral("）"))) << r.toStdString();
    }
    // With an empty engine message, the reason is the sentence alone, with no empty parentheses
    // after it.
    EXPECT_EQ(db::DbError(SQLITE_FULL, "").reason(), "ディスクの空き容量が足りません。");
}

TEST(DbError, ADamagedFileIsCalledDamaged) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("broken.db");
    {
        auto c = db::Connection::open(path, db::Connection::Mode::Create);
        c->executeScript("CREATE TABLE t (n INTEGER)");
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.seek(0);
    // Overwriting the first 100 bytes, the size of the SQLite file header, leaves a file the
    // engine does not recognise as a database.
    f.write(QByteArray(100, 'x'));
    f.close();
    try {
        auto c = db::Connection::open(path);
        // The error may come from open or from the first query, so both sit inside the try.
        c->query("SELECT * FROM t");
        FAIL() << "a damaged file was read";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.reason().startsWith("台帳のファイルが壊れています。")) << e.reason().toStdString();
    }
}

} // namespace
