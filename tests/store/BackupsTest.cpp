#include "platform/db/FileCheck.h"
#include "platform/db/Transaction.h"
#include "store/Backups.h"
#include "store/Ledger.h"
#include "store/Module1.h"
#include "tests/support/TempLedger.h"
#include <QDir>
#include <QFile>
#include <csignal>
#include <set>
#include <sys/resource.h>

namespace {

QString nameAt(const QString& when) { return store::backupName(QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm"))); }

QStringList namesAt(const QStringList& whens) {
    QStringList out;
    for (const QString& w : whens) out << nameAt(w);
    return out;
}

std::set<std::string> asSet(const QStringList& l) {
    std::set<std::string> out;
    for (const QString& s : l) out.insert(s.toStdString());
    return out;
}

QStringList days(const QString& month, int from, int to) {
    QStringList out;
    for (int d = from; d <= to; ++d) out << QStringLiteral("%1-%2 08:00").arg(month).arg(d, 2, 10, QLatin1Char('0'));
    return out;
}

struct RotationCase {
    const char* what;
    QDate today;
    QStringList copies;  // "yyyy-MM-dd HH:mm"
    QStringList kept;
};

TEST(Rotation, KeepsTheNewestTenAndEachOfTheLastTwelveMonthsNewest) {
    const std::vector<RotationCase> cases = {
        {"fewer than ten: all", QDate(2024, 5, 20), {"2024-05-01 08:00", "2023-01-02 08:00"},
         {"2024-05-01 08:00", "2023-01-02 08:00"}},
        {"twelve in one month: the newest ten", QDate(2024, 5, 20), days("2024-05", 1, 12), days("2024-05", 3, 12)},
        {"two a day: the later counts for the month", QDate(2024, 5, 20),
         days("2024-05", 10, 19) + QStringList{"2024-03-04 08:00", "2024-03-04 21:00", "2024-03-01 08:00"},
         days("2024-05", 10, 19) + QStringList{"2024-03-04 21:00"}},
        {"a month beyond twelve goes, the twelfth stays", QDate(2024, 5, 20),
         days("2024-05", 10, 19) + QStringList{"2023-06-30 08:00", "2023-05-31 08:00", "2022-12-01 08:00"},
         days("2024-05", 10, 19) + QStringList{"2023-06-30 08:00"}},
        {"months across a year end", QDate(2024, 1, 5),
         days("2024-01", 1, 5) + days("2023-12", 25, 31) + QStringList{"2023-11-15 08:00", "2023-02-01 08:00", "2023-01-31 08:00"},
         days("2024-01", 1, 5) + days("2023-12", 27, 31) + QStringList{"2023-11-15 08:00", "2023-02-01 08:00"}},
    };
    for (const RotationCase& c : cases) {
        QStringList names = namesAt(c.copies);
        // Names of another form are left alone: never kept, never offered for removal.
        names << QStringLiteral("data-20240501-080000-damaged.mdb") << QStringLiteral("notes.txt");
        EXPECT_EQ(asSet(store::copiesToKeep(names, c.today)), asSet(namesAt(c.kept))) << c.what;
    }
}

TEST(Rotation, NamesCarryTheTimeToTheSecond) {
    const QDateTime t(QDate(2024, 3, 9), QTime(7, 5, 3));
    EXPECT_EQ(store::backupName(t), "data-20240309-070503.mdb");
    EXPECT_EQ(store::backupTime(store::backupName(t)), t);
    for (const char* other : {"data-20240309-070503.mdb.part", "data-2024039-070503.mdb", "data-20241309-070503.mdb"})
        EXPECT_FALSE(store::backupTime(QString::fromLatin1(other))) << other;
}

class Backups : public LedgerTest {
protected:
    QString folder() const { return store::backupFolder(ledgerPath()); }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
    QByteArray ledgerBytes() const {
        QFile f(ledgerPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void addEntries(int n) {
        db::Transaction tx(db());
        for (int i = 0; i < n; ++i) addEntry(QStringLiteral("20240301"), QStringLiteral("生活費"), QStringLiteral("食費"), QStringLiteral("パン"), 100 + i);
        tx.commit();
    }
    const QDateTime now{QDate(2024, 5, 20), QTime(8, 30, 0)};
};

TEST_F(Backups, ACopyIsCheckedNamedAndOldOnesRotatedAway) {
    addEntries(3);
    QDir().mkpath(folder());
    for (const QString& n : namesAt(days("2024-05", 1, 10))) QFile(QDir(folder()).filePath(n)).open(QIODevice::WriteOnly);
    EXPECT_TRUE(store::backupDue(ledgerPath(), now.date()));

    const store::BackupResult r = store::takeBackup(ledgerPath(), now);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(r.path, QDir(folder()).filePath("data-20240520-083000.mdb"));
    EXPECT_EQ(db::quickCheck(r.path), "ok");
    EXPECT_EQ(store::openLedger(r.path)->query("SELECT count(*) FROM データ").field(0).toLongLong(), 3);
    // Ten copies now: the oldest went, nothing temporary is left.
    EXPECT_EQ(files().size(), 10);
    EXPECT_FALSE(files().contains(nameAt("2024-05-01 08:00")));
    EXPECT_FALSE(store::backupDue(ledgerPath(), now.date()));

    // A second copy in the same second takes the next one.
    EXPECT_EQ(store::takeBackup(ledgerPath(), now).path, QDir(folder()).filePath("data-20240520-083001.mdb"));
    const auto listed = store::listCopies(ledgerPath());
    ASSERT_EQ(listed.size(), 10u);
    EXPECT_EQ(listed[0].taken, now.addSecs(1));
    EXPECT_EQ(listed[0].entries, 3);
    EXPECT_FALSE(listed[9].entries);  // the empty stand-ins do not read as ledgers
}

TEST_F(Backups, AFolderThatCannotBeMadeIsReportedAndLosesNothing) {
    // Running as root, permissions do not stop a write: a file where the folder goes does.
    QFile plain(folder());
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("not a folder");
    plain.close();
    const QByteArray before = ledgerBytes();

    const store::BackupResult r = store::takeBackup(ledgerPath(), now);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.reason.contains(QStringLiteral("作れません"))) << r.reason.toStdString();
    EXPECT_EQ(ledgerBytes(), before);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_EQ(plain.readAll(), "not a folder");
}

TEST_F(Backups, AWriteThatRunsOutOfRoomLeavesNoCopyBehind) {
    addEntries(400);  // a ledger of some pages
    QDir().mkpath(folder());
    const QByteArray before = ledgerBytes();
    ASSERT_GT(before.size(), 32 * 1024);
    // A file-size limit fails the copy's writes midway, as a full disk does.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 16 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);
    const store::BackupResult r = store::takeBackup(ledgerPath(), now);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.reason.isEmpty());
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
    EXPECT_EQ(ledgerBytes(), before);
}

TEST_F(Backups, ADamagedCopyIsRefusedAndNothingChanges) {
    addEntries(400);
    const QString good = store::takeBackup(ledgerPath(), now).path;
    addEntries(1);
    const QString bad = store::takeBackup(ledgerPath(), now.addSecs(60)).path;
    {
        // Garbage over the pages after the first: the file still starts as a database.
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(4096 * 2);
        f.write(QByteArray(4096 * 4, '\x5a'));
    }
    const QStringList copiesBefore = files();
    const QByteArray before = ledgerBytes();

    EXPECT_TRUE(store::checkCopy(bad).has_value());
    const store::RestoreResult r = store::restoreLedger(ledgerPath(), bad, now.addSecs(120));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.reason.isEmpty());
    EXPECT_EQ(files(), copiesBefore);
    EXPECT_EQ(ledgerBytes(), before);
    EXPECT_EQ(count("データ"), 401);

    // The newest copy that passes its check is the older one.
    const auto newest = store::newestGoodCopy(ledgerPath());
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->path, good);
}

TEST_F(Backups, RestoreReplacesTheLedgerAndKeepsThePreviousOne) {
    addEntries(2);
    const QString copy = store::takeBackup(ledgerPath(), now).path;
    addEntries(5);
    const store::RestoreResult r = store::restoreLedger(ledgerPath(), copy, now.addSecs(60));
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    // The shared connection is open on the restored ledger.
    EXPECT_EQ(count("データ"), 2);
    EXPECT_EQ(store::openLedger(r.previousCopy)->query("SELECT count(*) FROM データ").field(0).toLongLong(), 7);
    EXPECT_FALSE(QFileInfo::exists(ledgerPath() + ".restoring"));
}

// The oldest of ten copies in a month is the one a new copy would rotate
// away: the copy a restore keeps of the ledger it replaces removes nothing,
// and the chosen copy is read before that copy is written.
TEST_F(Backups, RestoringTheOldestOfTenCopiesKeepsIt) {
    QStringList taken;
    for (int day = 1; day <= 10; ++day) {
        addEntries(1);
        taken << store::takeBackup(ledgerPath(), QDateTime(QDate(2024, 5, day), QTime(8, 0))).path;
    }
    ASSERT_EQ(files().size(), 10);
    const store::RestoreResult r = store::restoreLedger(ledgerPath(), taken.front(), QDateTime(QDate(2024, 5, 11), QTime(8, 0)));
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    EXPECT_EQ(count("データ"), 1);
    EXPECT_TRUE(QFileInfo::exists(taken.front()));
    EXPECT_EQ(files().size(), 11);
}

} // namespace
