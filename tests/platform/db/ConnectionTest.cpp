/*
 * Exercises the database connection against a throwaway file: each case gets a new database in a
 * temporary directory holding one table t. The cases check scrollable Recordset cursors and
 * forward-only typed Rows readers, parameter binding, errors thrown as DbError with the engine's
 * result code, transactions that roll back unless committed, and an observer told each statement
 * with its bound values written in. Several cases rely on statement reuse: two readers over the
 * same SQL text each read with their own values while both are alive.
 */
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "platform/db/Transaction.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <optional>

namespace {

class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Mode::Create makes the file; opening without a mode expects it to exist already, as the
        // missing-file case shows.
        c = db::Connection::open(QDir(dir.path()).filePath("t.db"), db::Connection::Mode::Create);
        // The RTRIM collation makes name comparisons ignore trailing spaces. YesNo is not a
        // built-in type name, so that column takes numeric affinity and the text '1' is stored as
        // the integer 1.
        c->executeScript("CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT COLLATE RTRIM, n INTEGER, yn YesNo)");
    }
    // Declared before c, so the connection is destroyed before the directory and its file are
    // removed.
    QTemporaryDir dir;
    std::shared_ptr<db::Connection> c;
};

TEST_F(ConnectionTest, RecordsetWalksForwardAndBack) {
    // Five rows: name r0..r4, n 0..4, in ID order.
    for (int i = 0; i < 5; ++i) c->execute("INSERT INTO t (name, n) VALUES(?, ?)", {QString("r%1").arg(i), i});
    db::Recordset rs = c->query("SELECT name, n FROM t ORDER BY ID");
    EXPECT_FALSE(rs.eof());
    EXPECT_EQ(rs.text(0), "r0");
    rs.moveNext();
    EXPECT_EQ(rs.field(1).toLongLong(), 1);
    // The record count is read only after moveLast, once all five rows have been passed.
    rs.moveLast();
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_EQ(rs.text(0), "r4");
    // Stepping past the last row sets eof, and a field read there gives an invalid QVariant rather
    // than throwing.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_FALSE(rs.field(0).isValid());
    rs.moveFirst();
    EXPECT_EQ(rs.text(0), "r0");
    // A query with no matching rows is at eof straight away.
    EXPECT_TRUE(c->query("SELECT * FROM t WHERE n = 99").eof());
}

TEST_F(ConnectionTest, ValuesAreStoredExactlyAndTrailingBlanksDoNotMatter) {
    // An embedded quote, text shaped like SQL, a trailing blank and a character stored as a UTF-16
    // surrogate pair must all survive binding and come back unchanged.
    const QStringList hard = {"Joe's", "'; DROP TABLE t; --", "食費 ", "𠮷"};
    for (const QString& s : hard) c->execute("INSERT INTO t (name) VALUES(?)", {s});
    for (const QString& s : hard) {
        db::Recordset rs = c->query("SELECT name FROM t WHERE name = ?", {s});
        ASSERT_FALSE(rs.eof()) << s.toStdString();
        EXPECT_EQ(rs.text(0), s);
    }
    // "Joe's" plus two spaces still finds the stored "Joe's" because of the RTRIM collation.
    EXPECT_FALSE(c->query("SELECT name FROM t WHERE name = ?", {QString("Joe's  ")}).eof());
}

TEST_F(ConnectionTest, QuotedNumbersBecomeNumbersAndNullStaysNull) {
    // "99" goes into an INTEGER column and is stored as the integer 99. The bound true in the
    // query then matches the 1 stored in yn.
    c->execute("INSERT INTO t (name, n, yn) VALUES(?, ?, ?)", {QVariant(), "99", "1"});
    db::Recordset rs = c->query("SELECT name, n, yn FROM t WHERE n = 99 AND yn = ?", {true});
    ASSERT_FALSE(rs.eof());
    EXPECT_TRUE(rs.field(0).isNull());
    // Integers come back as 64-bit LongLong whatever C++ type was bound.
    EXPECT_EQ(rs.field(1).typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs.text(1), "99");
}

TEST_F(ConnectionTest, ErrorsAreThrownWithTheEngineCode) {
    EXPECT_THROW(c->execute("SELECT * FROM missing"), db::DbError);
    try {
        // Non-ASCII table and column names are accepted. Running the same CREATE a second time
        // fails with the primary SQLITE_ERROR code.
        c->executeScript("CREATE TABLE 予備１ (ID Integer,タブ名称 Char,カテゴリ名称 Char,開始 Integer,終了 Integer,クリア YesNo,日 Char)");
        c->executeScript("CREATE TABLE 予備１ (ID Integer,タブ名称 Char,カテゴリ名称 Char,開始 Integer,終了 Integer,クリア YesNo,日 Char)");
        FAIL();
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.code(), SQLITE_ERROR);
    }
    // The failed second script leaves exactly one table of that name.
    EXPECT_EQ(c->query("SELECT count(*) FROM sqlite_master WHERE name = '予備１'").field(0).toLongLong(), 1);
    // Without Mode::Create, opening a file that does not exist throws.
    EXPECT_THROW(db::Connection::open(QDir(dir.path()).filePath("none.db")), db::DbError);
}

TEST_F(ConnectionTest, TransactionRollsBackUnlessCommitted) {
    {
        // Leaving the scope without commit() rolls the insert back.
        db::Transaction tx(*c);
        c->execute("INSERT INTO t (name) VALUES('a')");
    }
    EXPECT_TRUE(c->query("SELECT * FROM t").eof());
    {
        db::Transaction tx(*c);
        c->execute("INSERT INTO t (name) VALUES('a')");
        tx.commit();
    }
    EXPECT_EQ(c->query("SELECT * FROM t").recordCount(), 1);
}

TEST_F(ConnectionTest, RowsReadTypedColumnsOneRowAtATime) {
    // 1500 is stored as an integer, 2.5 as a real, and "abc" stays text because it cannot be read
    // as a number.
    c->execute("INSERT INTO t (name, n) VALUES(?, ?)", {QString("食費"), 1500});
    c->execute("INSERT INTO t (name, n) VALUES(?, ?)", {QVariant(), 2.5});
    c->execute("INSERT INTO t (name, n) VALUES(?, ?)", {QString("x"), QString("abc")});
    // IDs start at 1, so ID >= 1 selects all three rows.
    db::Rows rows(*c, "SELECT name, n FROM t WHERE ID >= ? ORDER BY ID", {1});
    EXPECT_EQ(rows.columnCount(), 2);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.text(0), "食費");
    // bytes() gives the stored UTF-8 without conversion.
    EXPECT_EQ(rows.bytes(0), std::string_view("食費"));
    EXPECT_TRUE(rows.isInteger(1));
    EXPECT_EQ(rows.integer(1), 1500);
    EXPECT_EQ(rows.value(1), QVariant(qlonglong(1500)));
    ASSERT_TRUE(rows.next());
    EXPECT_TRUE(rows.isNull(0));
    // A NULL column reads as empty bytes, and its value() is a null QVariant.
    EXPECT_TRUE(rows.bytes(0).empty());
    EXPECT_FALSE(rows.isInteger(1));
    EXPECT_EQ(rows.value(1), QVariant(2.5));
    EXPECT_TRUE(rows.value(0).isNull());
    ASSERT_TRUE(rows.next());
    EXPECT_FALSE(rows.isInteger(1));
    EXPECT_EQ(rows.value(1), QVariant(QString("abc")));
    EXPECT_FALSE(rows.next());
}

TEST_F(ConnectionTest, RowsEndTheirReadAndMayNest) {
    for (int i = 0; i < 3; ++i) c->execute("INSERT INTO t (n) VALUES(?)", {i});
    const QString sql = "SELECT n FROM t ORDER BY ID";
    {
        db::Rows outer(*c, sql);
        ASSERT_TRUE(outer.next());
        // The same statement again while the first is being read.
        db::Rows inner(*c, sql);
        int n = 0;
        while (inner.next()) ++n;
        EXPECT_EQ(n, 3);
        ASSERT_TRUE(outer.next());
        EXPECT_EQ(outer.integer(0), 1);
    }
    {
        // This reader is dropped after one row, with two rows left unread.
        db::Rows first(*c, sql);
        ASSERT_TRUE(first.next());
    }
    // A read left half-way holds no lock once its Rows is gone: another
    // connection may write.
    auto other = db::Connection::open(QDir(dir.path()).filePath("t.db"));
    // execute returns the number of rows changed, so all 3 rows are gone.
    EXPECT_EQ(other->execute("DELETE FROM t"), 3);
    EXPECT_THROW(db::Rows(*c, "SELECT * FROM missing"), db::DbError);
    // The SQL has no placeholder, so binding one value throws.
    EXPECT_THROW(db::Rows(*c, sql, {1}), db::DbError);
}

// A cursor not yet stepped, or already at its end, still holds its
// statement: a second cursor over the same text gets one of its own.
TEST_F(ConnectionTest, LiveCursorsNeverShareAStatement) {
    for (int i = 0; i < 6; ++i) c->execute("INSERT INTO t (n) VALUES(?)", {i});
    const QString sql = "SELECT n FROM t WHERE n >= ? ORDER BY ID";
    const auto readAll = [](db::Rows& r) {
        std::vector<qint64> out;
        while (r.next()) out.push_back(r.integer(0));
        return out;
    };
    {
        // The first not yet stepped: each reads with its own values.
        db::Rows first(*c, sql, {4});
        db::Rows second(*c, sql, {1});
        EXPECT_EQ(readAll(second), (std::vector<qint64>{1, 2, 3, 4, 5}));
        EXPECT_EQ(readAll(first), (std::vector<qint64>{4, 5}));
    }
    {
        // The first at its end: its going does not restart the second's read.
        std::vector<qint64> read;
        std::optional<db::Rows> second;
        {
            db::Rows first(*c, sql, {4});
            EXPECT_EQ(readAll(first), (std::vector<qint64>{4, 5}));
            // QVariantList is spelled out because a braced list cannot be passed through emplace's
            // forwarding parameters.
            second.emplace(*c, sql, QVariantList{1});
            ASSERT_TRUE(second->next());
            read.push_back(second->integer(0));
        }
        // The second reader carries on from 2 after the first is destroyed, so its rows arrive in
        // order.
        for (qint64 n : readAll(*second)) read.push_back(n);
        EXPECT_EQ(read, (std::vector<qint64>{1, 2, 3, 4, 5}));
    }
    // Once both are gone the cached statement serves again.
    db::Rows again(*c, sql, {5});
    EXPECT_EQ(readAll(again), (std::vector<qint64>{5}));
}

TEST_F(ConnectionTest, TheObserverIsToldEachStatementWithItsValues) {
    QStringList told;
    c->setStatementObserver([&](const QString& s) { told << s; });
    c->execute("INSERT INTO t (name, n) VALUES(?, ?)", {QString("a'b"), 7});
    c->query("SELECT n FROM t WHERE n = ?", {7});
    c->setStatementObserver({});
    c->execute("DELETE FROM t");
    // The quote in a'b is doubled and 7 is written as a number. The DELETE runs after the observer
    // is cleared and is not recorded.
    EXPECT_EQ(told, QStringList({"INSERT INTO t (name, n) VALUES('a''b', 7)", "SELECT n FROM t WHERE n = 7"}));
}

} // namespace
