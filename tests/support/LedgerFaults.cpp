/*
 * Puts ledgers into the broken states the tests recover from. One helper overwrites a data page of
 * a filled ledger. Another leaves a ledger file and its rollback journal as they stood in the
 * middle of an uncommitted write. A third leaves only such a journal beside a path. ReadOnlyFile
 * makes a file read-only, and under root it also drops the effective user id for its lifetime.
 */
#include "tests/support/LedgerFaults.h"
#include "platform/db/Connection.h"
#include "store/Ledger.h"
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace faults {

void damageMiddlePage(const QString& ledgerPath) {
    qlonglong page = 0, pageSize = 0;
    {
        auto c = db::Connection::open(ledgerPath);
        // 3000 rows with long purposes spread the table over many leaf pages, so a middle one is
        // far from the first page, the schema and the indexes.
        c->executeScript(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
            "INSERT INTO データ (日付, タブ, カテゴリ, 用途, 金額) "
            "SELECT '20200101', '生活費', '食費', printf('用途%06d の長い説明', i), i FROM n"));
        // dbstat lists each b-tree page of the table. Only leaves are taken, so the overwritten
        // page holds rows and no interior page.
        const db::Recordset leaves = c->query(QStringLiteral(
            "SELECT pageno FROM dbstat WHERE name = 'データ' AND pagetype = 'leaf' ORDER BY pageno"));
        // ASSERT returns from this function on failure, before any byte is written.
        ASSERT_GT(leaves.recordCount(), 10);
        db::Recordset r = leaves;
        r.move(leaves.recordCount() / 2);
        page = r.field(0).toLongLong();
        pageSize = c->query(QStringLiteral("PRAGMA page_size")).field(0).toLongLong();
    }
    QFile f(ledgerPath);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Pages are numbered from 1. For example, page 5 of a 4096-byte page size starts at byte
    // 16384.
    ASSERT_TRUE(f.seek((page - 1) * pageSize));
    QByteArray garbage(int(pageSize), '\0');
    // The garbage is the same on every run and is never all zeros.
    for (int i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 37 + 11) & 0xff);
    f.write(garbage);
}

namespace {

// The file and its journal as a crash in the middle of the statement would
// leave them, at file and file-journal; the write itself is undone.
void crashDuring(const QString& ledgerPath, const QString& statement, const QString& file) {
    auto c = db::Connection::open(ledgerPath);
    // A small cache makes the write reach the file before it commits.
    c->executeScript(QStringLiteral("PRAGMA cache_size=1; BEGIN; ") + statement);
    ASSERT_TRUE(QFileInfo::exists(ledgerPath + "-journal"));
    // Both copies are taken while the transaction is open, so the pair matches a crash at that
    // moment.
    ASSERT_TRUE(QFile::copy(ledgerPath, file));
    ASSERT_TRUE(QFile::copy(ledgerPath + "-journal", file + "-journal"));
    // Rolling back restores the original file and removes its journal, which is why the copies are
    // taken first.
    c->executeScript(QStringLiteral("ROLLBACK;"));
}

} // namespace

void leaveUnfinishedWrite(const QString& ledgerPath) {
    const QString crashed = ledgerPath + ".crashed";
    // The 200-character purposes make every row grow, so the change spills over many pages before
    // it could commit.
    crashDuring(ledgerPath, QStringLiteral("UPDATE データ SET 金額 = 金額 * 10, 用途 = printf('%0200d', ID);"), crashed);
    // The crashed copy replaces the ledger, and its journal takes the name the next connection to
    // the ledger will look for.
    ASSERT_TRUE(QFile::remove(ledgerPath));
    ASSERT_TRUE(QFile::rename(crashed, ledgerPath));
    ASSERT_TRUE(QFile::rename(crashed + "-journal", ledgerPath + "-journal"));
}

void putForeignJournal(const QString& path) {
    QTemporaryDir other;
    const QString ledger = other.filePath(QStringLiteral("other.mdb"));
    {
        auto c = store::createLedger(ledger);
        c->executeScript(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
            "INSERT INTO データ (日付, タブ, カテゴリ, 用途, 金額) SELECT '20200101', '生活費', '食費', 'x', i FROM n;"));
    }
    // Only the journal of that other ledger is copied. Its database and the temporary folder are
    // removed when the function returns.
    crashDuring(ledger, QStringLiteral("UPDATE データ SET 用途 = printf('%0300d', ID);"), other.filePath(QStringLiteral("crashed")));
    ASSERT_TRUE(QFile::copy(other.filePath(QStringLiteral("crashed-journal")), path + "-journal"));
}

ReadOnlyFile::ReadOnlyFile(const QString& path) {
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // For an ordinary user the file mode alone is enough.
    if (::geteuid() != 0) return;
    // The ordinary user must reach the file through its (temporary) folder.
    ::chmod(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), 0755);
    // Only the effective user id changes and the real one stays root, which is what lets the
    // destructor switch back.
    switched_ = ::seteuid(65534) == 0;
    EXPECT_TRUE(switched_) << "could not act as an ordinary user";
}

ReadOnlyFile::~ReadOnlyFile() {
    // Nothing is restored unless the switch succeeded.
    if (switched_) {
        EXPECT_EQ(::seteuid(0), 0);
    }
}

} // namespace faults
