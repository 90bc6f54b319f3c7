#include "tests/support/JetFixtures.h"
#include "tests/support/LedgerFaults.h"
#include "jetimport/Conversion.h"
#include "jetimport/StartupConversion.h"
#include "platform/db/Connection.h"
#include "platform/db/FileCheck.h"
#include "store/Ledger.h"
#include <QDir>
#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder holding an old Jet ledger as data.mdb; the user has
// agreed to convert it.
class StartupConversion : public ::testing::Test {
protected:
    QString put(const QString& fixture) {
        const QString path = copyFixture(fixture, dir_.path(), QStringLiteral("data.mdb"));
        original_ = fileDigest(path);
        return path;
    }
    QString ledger() const { return dir_.filePath(QStringLiteral("data.mdb")); }
    QString file(const QString& name) const { return dir_.filePath(name); }
    store::Result<QString> convert() { return jetimport::convertLedger(ledger(), jetimport::backupName(ledger())); }

    QTemporaryDir dir_;
    QByteArray original_;
};

// A journal of a write cut short, left beside the Jet file under the
// ledger's name by a database that once lay there, is not rolled into the
// converted ledger: it opens whole, with what came across.
TEST_F(StartupConversion, AJournalLeftBesideTheOldFileIsNotRolledIntoTheNewLedger) {
    faults::putForeignJournal(ledger());
    QDir().mkpath(file(QStringLiteral("other")));
    put(QStringLiteral("ledger_basic.mdb"));
    const QString clean = copyFixture(QStringLiteral("ledger_basic.mdb"), file(QStringLiteral("other")), QStringLiteral("clean.mdb"));
    ASSERT_TRUE(jetimport::convertLedger(clean, jetimport::backupName(clean)));

    ASSERT_TRUE(convert());
    for (const QString& side : store::sideFiles(ledger())) EXPECT_FALSE(QFile::exists(side)) << side.toStdString();
    const auto entries = [](const QString& path) {
        return store::openLedger(path)->query(QStringLiteral("SELECT count(*), total(金額) FROM データ"));
    };
    const db::Recordset got = entries(ledger()), want = entries(clean);
    EXPECT_EQ(got.field(0), want.field(0));
    EXPECT_EQ(got.field(1), want.field(1));
    EXPECT_EQ(db::integrityCheck(ledger()), QStringLiteral("ok"));
}

TEST_F(StartupConversion, TheReportListsRowsThatNeedAttention) {
    put(QStringLiteral("ledger_tricky.mdb"));
    const store::Result<QString> conversion = convert();
    ASSERT_TRUE(conversion);
    const QString done = *conversion;
    for (const char* line : {"データ ID 7: 金額が空です", "データ ID 10: 日付が年月日8桁の形ではありません（20240231）",
                             "データ ID 16: タブ「旧財布」はもうありません", "カテゴリ ID 26: タブ「雑費」の21番目のカテゴリです"})
        EXPECT_TRUE(done.contains(QString::fromUtf8(line))) << line << "\n" << done.toStdString();
}

// The library crashes on this file: only its reader goes down. The original
// stays where and as it was, and nothing is left beside it.
TEST_F(StartupConversion, DamagedFileLeavesTheOriginalAndNothingElse) {
    put(QStringLiteral("../jet-damaged/crash_reading_rows.mdb"));
    const store::Result<QString> done = jetimport::convertLedger(ledger(), jetimport::backupName(ledger()));
    ASSERT_FALSE(done);
    EXPECT_EQ(filesIn(dir_.path()), QStringList({"data.mdb"}));
    EXPECT_EQ(fileDigest(ledger()), original_);
    const QString why = done.reason();
    EXPECT_TRUE(why.contains(QStringLiteral("変換できませんでした"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("ファイルが壊れているおそれがあります"))) << why.toStdString();
    EXPECT_TRUE(why.contains(QStringLiteral("元のまま")));
}

// The original is kept under the backup name only once the new ledger is
// complete; if that name cannot be had, nothing has moved.
TEST_F(StartupConversion, NothingMovesWhenTheOriginalCannotBeKept) {
    put(QStringLiteral("ledger_basic.mdb"));
    writeFile(file("taken"), "someone else's");
    EXPECT_THROW(jetimport::convertInPlace(ledger(), file("taken")), jetimport::ImportError);
    EXPECT_EQ(filesIn(dir_.path()), QStringList({"data.mdb", "taken"}));
    EXPECT_EQ(fileDigest(ledger()), original_);
    EXPECT_EQ(fileDigest(file("taken")), QCryptographicHash::hash("someone else's", QCryptographicHash::Sha256));
}

TEST_F(StartupConversion, BackupTakesTheFirstFreeName) {
    for (const char* taken : {"data.mdb.jet", "data.mdb.jet.1"}) {
        QFile f(file(QString::fromLatin1(taken)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(taken);
    }
    put(QStringLiteral("ledger_double.mdb"));
    EXPECT_EQ(jetimport::backupName(ledger()), file("data.mdb.jet.2"));
    const store::Result<QString> conversion = convert();
    ASSERT_TRUE(conversion);
    EXPECT_EQ(filesIn(dir_.path()), QStringList({"data.mdb", "data.mdb.jet", "data.mdb.jet.1", "data.mdb.jet.2"}));
    EXPECT_EQ(fileDigest(file("data.mdb.jet.2")), original_);
    EXPECT_EQ(fileDigest(file("data.mdb.jet")), QCryptographicHash::hash("data.mdb.jet", QCryptographicHash::Sha256));
    EXPECT_TRUE(conversion->contains(QStringLiteral("「data.mdb.jet.2」として残してあります")));
}

} // namespace
