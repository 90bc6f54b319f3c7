#include "platform/db/DbError.h"
#include "store/Ledger.h"
#include "store/Session.h"
#include "store/Summary.h"
#include "store/LedgerCheck.h"
#include "store/Schema.h"
#include "store/Sql.h"
#include "tests/support/LedgerFaults.h"
#include "tests/support/TempLedger.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

QByteArray digestOf(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class NewLedger : public LedgerTest {};

TEST_F(NewLedger, HasFirstContentAndOpensAgain) {
    EXPECT_EQ(count("タブ"), 1);
    EXPECT_EQ(count("パラメータ"), 10);
    db::Recordset auth = db().query(sql::kSelectAuthFlag);
    EXPECT_EQ(auth.text(0), "A");
    EXPECT_EQ(auth.text(1), "000");
    db::Recordset cats = db().query(sql::kSelectPanelCategories, {"生活費"});
    cats.moveLast();
    EXPECT_GE(cats.recordCount(), 10);
    EXPECT_NE(cats.text(1), "99") << "the last row totals the others";
    EXPECT_NO_THROW(store::openLedger(ledgerPath()));
    EXPECT_THROW(store::createLedger(ledgerPath()), store::LedgerError);
}

TEST_F(NewLedger, HardValuesAreStoredAndFoundExactly) {
    const QStringList hard = {"Joe's", "'; DROP TABLE データ; --", "食費 ", "①㈱髙～", "𠮷"};
    for (const QString& s : hard) addEntry("20240101", s, s, s, 1);
    for (const QString& s : hard) {
        db::Recordset rs = db().query(sql::kSelectList, {s, "20240101", "20240131"});
        ASSERT_EQ(rs.recordCount(), 1) << s.toStdString();
        EXPECT_EQ(rs.text(2), s);
    }
    EXPECT_EQ(count("データ"), hard.size());
}

TEST_F(NewLedger, StatementsBehaveAsTheWindowsExpect) {
    addCategory("t", "a");
    addEntry("20240131", "t", "a", "p", "1200");
    addEntry("20240201", "t", "a", "p", "-300");
    addEntry("20240210", "t", "クリア", "", "0");
    // Dates compare as text: day 31 bounds every month, even February.
    EXPECT_EQ(db().query(sql::kSelectList, {"t", "20240201", "20240231"}).recordCount(), 2);
    db::Recordset sums = db().query(sql::kSumMonth, {"t", "20240101", "20240201"});
    ASSERT_FALSE(sums.eof());
    EXPECT_EQ(sums.field(1).toLongLong(), 1200);
    EXPECT_EQ(db().query(sql::kSelectLatestClear, {"t"}).text(0), "20240210");
    EXPECT_TRUE(db().query(sql::kSelectLatestClear, {"other"}).eof());
    // Quoted numbers and TRUE reach integer and yes/no columns as numbers.
    db().execute("DELETE FROM カテゴリ");
    db().execute(sql::kInsertCategory, {"t", "a", "3", "99", "1"});
    EXPECT_EQ(db().query(sql::kSelectOrdinaryCategories, {"t"}).recordCount(), 0);
    db().execute("UPDATE カテゴリ SET 集約 = ? WHERE タブ名称 = 't'", {true});
    EXPECT_EQ(db().query(sql::kSelectCollecting, {"t"}).text(0), "a");
}

TEST_F(NewLedger, WorkTableIsCreatedVerbatimOnce) {
    db().executeScript(sql::kCreateWorkTable);
    try {
        db().executeScript(sql::kCreateWorkTable);
        FAIL() << "a second creation must fail";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.code(), SQLITE_ERROR);
    }
    EXPECT_FALSE(db().query(sql::kSelectWorkTable).eof());
    db().execute(sql::kInsertWorkRow, {"1", "t", "c", "99", "99", "1", " "});
    db::Recordset rs = db().query(sql::kSelectWorkRowsOrdered, {"t"});
    EXPECT_EQ(rs.field(3).toLongLong(), 99);
    EXPECT_EQ(rs.text(6), " ");
}

TEST(LedgerOpen, RefusesWhatIsNotALedgerWithoutTouchingIt) {
    QTemporaryDir dir;
    const QString foreign = QDir(dir.path()).filePath("foreign.mdb");
    {
        QFile f(foreign);
        f.open(QIODevice::WriteOnly);
        f.write("not a database at all, just text");
    }
    const QByteArray before = digestOf(foreign);
    EXPECT_THROW(store::openLedger(foreign), store::LedgerError);
    EXPECT_EQ(digestOf(foreign), before);

    const QString missingTable = QDir(dir.path()).filePath("partial.mdb");
    {
        auto c = store::createEmptyLedger(missingTable);
        c->executeScript("DROP TABLE 用途");
    }
    try {
        store::openLedger(missingTable);
        FAIL();
    } catch (const store::LedgerError& e) {
        EXPECT_TRUE(e.reason().contains("用途"));
    }
    EXPECT_THROW(store::openLedger(QDir(dir.path()).filePath("none.mdb")), store::LedgerError);
    EXPECT_EQ(store::fileKind(QString(KICHOROKU_FIXTURES) + "/jet/ledger_basic.mdb"), store::FileKind::Jet);
}

// A new ledger appears whole or not at all: a failure half-way through its
// first content leaves neither the ledger nor its temporary file.
TEST(CreateLedger, AFailureHalfWayLeavesNothing) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("data.mdb");
    bool wrote = false;
    EXPECT_THROW(store::createLedger(path,
                                     [&](db::Connection& c) {
                                         store::writeFirstContent(c);
                                         wrote = true;
                                         c.execute("INSERT INTO no_such_table VALUES (1)");
                                     }),
                 store::LedgerError);
    EXPECT_TRUE(wrote);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
        << QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();

    auto c = store::createLedger(path);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"data.mdb"});
    EXPECT_EQ(c->path(), path);
    EXPECT_FALSE(c->query(sql::kSelectAuthFlag).eof());
}

// A file is judged before anything is written to it: an SQLite file that
// is no ledger but asks for write-ahead logging keeps every byte, and no
// log files appear beside it.
TEST(OpenLedger, ARefusedFileIsNotWrittenTo) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("other.db");
    {
        auto c = db::Connection::open(path, db::Connection::Mode::Create);
        c->executeScript("PRAGMA journal_mode=WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1)");
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    ASSERT_EQ(before[18], 2);
    ASSERT_EQ(before[19], 2);
    EXPECT_THROW(store::openLedger(path), store::LedgerError);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"other.db"});
}

// The page-by-page check tells a damaged ledger from a sound one.
TEST_F(NewLedger, CheckFindsADamagedPage) {
    const QString copy = QDir(folder()).filePath("copy.mdb");
    ASSERT_TRUE(QFile::copy(ledgerPath(), copy));
    store::LedgerCheck sound(ledgerPath());
    EXPECT_EQ(sound.run(), store::LedgerCheck::Result::Sound) << sound.detail().toStdString();
    faults::damageMiddlePage(copy);
    EXPECT_NO_THROW(store::openLedger(copy)) << "the damage lies past what opening reads";
    store::LedgerCheck damaged(copy);
    EXPECT_EQ(damaged.run(), store::LedgerCheck::Result::Damaged);
    EXPECT_FALSE(damaged.detail().isEmpty());
    store::LedgerCheck cancelled(copy);
    cancelled.cancel();
    EXPECT_EQ(cancelled.run(), store::LedgerCheck::Result::NotChecked);
}

// Kept totals that disagree with the entries are damage too; a ledger
// without them (read-only, from before they were kept) is not.
TEST_F(NewLedger, CheckFindsKeptTotalsThatDisagree) {
    addEntry("20240105", "生活費", "食費", "パン", 300);
    store::LedgerCheck sound(ledgerPath());
    EXPECT_EQ(sound.run(), store::LedgerCheck::Result::Sound) << sound.detail().toStdString();

    db().execute(QStringLiteral("DELETE FROM 集計"));
    store::LedgerCheck disagreeing(ledgerPath());
    EXPECT_EQ(disagreeing.run(), store::LedgerCheck::Result::StaleSums);
    EXPECT_EQ(disagreeing.detail(), "集計表が記録と一致しません。");

    store::summary::drop(db());
    store::LedgerCheck without(ledgerPath());
    EXPECT_EQ(without.run(), store::LedgerCheck::Result::Sound) << without.detail().toStdString();
}

// A ledger written with the narrower date index gets the one the list reads
// whole, and loses the old; a period's list then reads no entry from the table.
TEST_F(NewLedger, OpeningReplacesTheNarrowDateIndex) {
    db().executeScript("DROP INDEX データ_タブ_日付順; CREATE INDEX データ_タブ_日付 ON データ (タブ, 日付, カテゴリ, 金額);");
    session().replace(nullptr);
    auto c = store::openLedger(ledgerPath());
    QStringList indexes;
    for (db::Recordset r = c->query("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = 'データ'");
         !r.eof(); r.moveNext())
        indexes << r.text(0);
    EXPECT_TRUE(indexes.contains("データ_タブ_日付順")) << indexes.join(' ').toStdString();
    EXPECT_FALSE(indexes.contains("データ_タブ_日付")) << indexes.join(' ').toStdString();
    QStringList plan;
    for (db::Recordset r = c->query("EXPLAIN QUERY PLAN " + sql::kSelectList, {"生活費", "20240101", "20241231"});
         !r.eof(); r.moveNext())
        plan << r.text(3);
    EXPECT_EQ(plan, QStringList{"SEARCH データ USING COVERING INDEX データ_タブ_日付順 (タブ=? AND 日付>? AND 日付<?)"});
}

// A write cut short leaves its journal beside the file; the next start rolls
// it back and opens the ledger as it was before that write.
TEST_F(NewLedger, AWriteCutShortIsRolledBackAtTheNextOpen) {
    addEntry("20240105", "生活費", "食費", "パン", 300);
    const QString copy = QDir(folder()).filePath("copy.mdb");
    {
        auto c = db::Connection::open(ledgerPath());
        // A small cache makes the write reach the file before it commits.
        c->executeScript("PRAGMA cache_size=1; BEGIN;");
        for (int i = 0; i < 300; ++i)
            c->execute("INSERT INTO データ (日付,タブ,カテゴリ,用途,金額) VALUES(?,?,?,?,?)",
                       {"20240106", "生活費", "食費", QString(200, QChar(u'米')), i});
        // The file and its journal as a crash at this moment would leave them.
        ASSERT_TRUE(QFile::copy(ledgerPath(), copy));
        ASSERT_TRUE(QFile::copy(ledgerPath() + "-journal", copy + "-journal"));
        c->executeScript("ROLLBACK;");
    }
    auto opened = store::openLedger(copy);
    EXPECT_EQ(opened->query("SELECT count(*) FROM データ").field(0).toLongLong(), 1);
    EXPECT_FALSE(QFileInfo::exists(copy + "-journal"));
    EXPECT_EQ(store::LedgerCheck(copy).run(), store::LedgerCheck::Result::Sound);
}

} // namespace
