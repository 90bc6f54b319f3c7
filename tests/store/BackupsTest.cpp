#include "platform/db/FileCheck.h"
#include "platform/db/FileLimits.h"
#include "platform/db/Transaction.h"
#include "store/Backups.h"
#include "store/Ledger.h"
#include "store/Session.h"
#include "store/Summary.h"
#include "tests/support/LedgerFaults.h"
#include "tests/support/Outcome.h"
#include "tests/support/TempLedger.h"
#include <QDir>
#include <QFile>
#include <csignal>
#include <functional>
#include <set>
#include <semaphore>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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
    ASSERT_TRUE(r) << reasonOf(r).toStdString();
    EXPECT_EQ(r->path, QDir(folder()).filePath("data-20240520-083000.mdb"));
    EXPECT_EQ(db::quickCheck(r->path), "ok");
    EXPECT_EQ(store::openLedger(r->path)->query("SELECT count(*) FROM データ").field(0).toLongLong(), 3);
    // Ten copies now: the oldest went, nothing temporary is left.
    EXPECT_EQ(files().size(), 10);
    EXPECT_FALSE(files().contains(nameAt("2024-05-01 08:00")));
    EXPECT_FALSE(store::backupDue(ledgerPath(), now.date()));

    // A second copy in the same second takes the next one.
    EXPECT_EQ(store::takeBackup(ledgerPath(), now)->path, QDir(folder()).filePath("data-20240520-083001.mdb"));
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
    EXPECT_FALSE(r);
    EXPECT_TRUE(reasonOf(r).contains(QStringLiteral("作れません"))) << reasonOf(r).toStdString();
    EXPECT_EQ(ledgerBytes(), before);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_EQ(plain.readAll(), "not a folder");
}

// A copy stopped on its way (the program quitting) is told apart from a
// failure, so that nobody is told of it, and leaves nothing behind.
TEST_F(Backups, ACopyStoppedOnItsWayLeavesNothing) {
    addEntries(400);
    store::BackupOptions stopping;
    stopping.pace = {1, 0};
    stopping.progress = [](int remaining, int total) { return remaining == 0 && total == 0; };
    const store::BackupResult r = store::takeBackup(ledgerPath(), now, stopping);
    EXPECT_EQ(causeOf(r), store::Failure::Cause::Stopped);
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
}

// A file-size limit (ulimit -f) below the ledger's size: the copy's write
// fails as on a full disk, is told why, and leaves nothing behind; the
// program is not ended by SIGXFSZ. Run in a child process, where the limit
// and the signal cannot reach the tests.
TEST_F(Backups, AWriteBeyondTheFileSizeLimitFailsLikeAFullDisk) {
    addEntries(400);  // a ledger of some pages
    QDir().mkpath(folder());
    const QByteArray before = ledgerBytes();
    ASSERT_GT(before.size(), 32 * 1024);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        db::failWritesBeyondSizeLimit();
        rlimit small{};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 16 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        const store::BackupResult r = store::takeBackup(ledgerPath(), now);
        const bool toldFull = causeOf(r) == store::Failure::Cause::DiskFull &&
                              reasonOf(r).startsWith(QStringLiteral("ディスクの空き容量が足りません。"));
        ::_exit(toldFull ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "not told as a full disk";
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
    EXPECT_EQ(ledgerBytes(), before);
}

TEST_F(Backups, ADamagedCopyIsRefusedAndNothingChanges) {
    addEntries(400);
    const QString good = store::takeBackup(ledgerPath(), now)->path;
    addEntries(1);
    const QString bad = store::takeBackup(ledgerPath(), now.addSecs(60))->path;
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
    const store::Result<QString> r = store::restoreLedger(session(), ledgerPath(), bad, now.addSecs(120));
    EXPECT_FALSE(r);
    EXPECT_FALSE(reasonOf(r).isEmpty());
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
    const QString copy = store::takeBackup(ledgerPath(), now)->path;
    addEntries(5);
    const store::Result<QString> r = store::restoreLedger(session(), ledgerPath(), copy, now.addSecs(60));
    ASSERT_TRUE(r) << reasonOf(r).toStdString();
    // The shared connection is open on the restored ledger.
    EXPECT_EQ(count("データ"), 2);
    EXPECT_EQ(store::openLedger(*r)->query("SELECT count(*) FROM データ").field(0).toLongLong(), 7);
    EXPECT_FALSE(QFileInfo::exists(ledgerPath() + ".restoring"));
}

// The oldest of ten copies in a month is the one a new copy would rotate
// away: the copy a restore keeps of the ledger it replaces removes nothing,
// and the chosen copy is read before that copy is written.
TEST_F(Backups, RestoringTheOldestOfTenCopiesKeepsIt) {
    QStringList taken;
    for (int day = 1; day <= 10; ++day) {
        addEntries(1);
        taken << store::takeBackup(ledgerPath(), QDateTime(QDate(2024, 5, day), QTime(8, 0)))->path;
    }
    ASSERT_EQ(files().size(), 10);
    const store::Result<QString> r = store::restoreLedger(session(), ledgerPath(), taken.front(), QDateTime(QDate(2024, 5, 11), QTime(8, 0)));
    ASSERT_TRUE(r) << reasonOf(r).toStdString();
    EXPECT_EQ(count("データ"), 1);
    EXPECT_TRUE(QFileInfo::exists(taken.front()));
    EXPECT_EQ(files().size(), 11);
}

qlonglong sumIn(const QString& path) {
    return store::openLedger(path)->query("SELECT total(金額) FROM データ").field(0).toLongLong();
}

// The ledger a restore replaces has the journal of a write cut short: it is
// rolled back into that ledger (which is kept whole), and no journal is left
// to be rolled into the restored content at its next opening.
TEST_F(Backups, ARestoreLeavesNoJournalOfTheReplacedLedger) {
    addEntries(2000);
    const QString copy = store::takeBackup(ledgerPath(), now)->path;
    addEntries(500);
    const qlonglong sumBefore = db().query("SELECT total(金額) FROM データ").field(0).toLongLong();
    session().replace(nullptr);
    faults::leaveUnfinishedWrite(ledgerPath());

    const store::Result<QString> r = store::restoreLedger(session(), ledgerPath(), copy, now.addSecs(60));
    ASSERT_TRUE(r) << reasonOf(r).toStdString();
    for (const QString& side : store::sideFiles(ledgerPath())) EXPECT_FALSE(QFileInfo::exists(side)) << side.toStdString();
    EXPECT_EQ(store::openLedger(ledgerPath())->query("SELECT count(*) FROM データ").field(0).toLongLong(), 2000);
    EXPECT_EQ(db::integrityCheck(ledgerPath()), "ok");
    // The ledger it replaced is kept as it stood before the write cut short.
    EXPECT_EQ(db::integrityCheck(*r), "ok");
    EXPECT_FALSE(r->endsWith("-damaged.mdb")) << r->toStdString();
    EXPECT_EQ(sumIn(*r), sumBefore);
    EXPECT_EQ(store::openLedger(*r)->query("SELECT count(*) FROM データ").field(0).toLongLong(), 2500);
}

// A copy that is a sound database but no usable ledger is refused by its
// check, and a restore of it changes nothing.
TEST_F(Backups, ACopyThatIsNoLedgerIsRefusedAndNothingChanges) {
    addEntries(3);
    struct Case {
        const char* what;
        const char* change;
    };
    const Case cases[] = {
        {"a table missing", "DROP TABLE カテゴリ"},
        {"kept sums that disagree with the entries", "UPDATE 集計 SET 整数和 = 整数和 + 1000"},
    };
    int minute = 0;
    for (const Case& c : cases) {
        const QString copy = store::takeBackup(ledgerPath(), now.addSecs(60 * ++minute))->path;
        db::Connection::open(copy)->executeScript(QString::fromUtf8(c.change));
        ASSERT_EQ(db::integrityCheck(copy), "ok") << c.what;
        const QStringList copiesBefore = files();
        const QByteArray before = ledgerBytes();

        EXPECT_TRUE(store::checkCopy(copy).has_value()) << c.what;
        const store::Result<QString> r = store::restoreLedger(session(), ledgerPath(), copy, now.addSecs(3600));
        EXPECT_FALSE(r) << c.what;
        EXPECT_TRUE(reasonOf(r).contains("台帳として使えません")) << reasonOf(r).toStdString();
        EXPECT_EQ(files(), copiesBefore) << c.what;
        EXPECT_EQ(ledgerBytes(), before) << c.what;
        EXPECT_EQ(count("データ"), 3) << c.what;
    }
}

// Only copies that pass their check count for the day: a damaged copy
// bearing today's date does not stop the day's copy.
TEST_F(Backups, OnlyASoundCopyOfTodayMakesTheDaysCopyNeedless) {
    addEntries(400);
    const QDateTime earlier = now.addSecs(-3600);
    struct Case {
        const char* what;
        QDateTime taken;
        std::function<void(const QString&)> harm;
        bool due;
    };
    const std::vector<Case> cases = {
        {"a sound copy of today", earlier, [](const QString&) {}, false},
        {"a sound copy of yesterday", earlier.addDays(-1), [](const QString&) {}, true},
        {"today's copy cut short", earlier, [](const QString& p) { QFile(p).resize(QFileInfo(p).size() / 2); }, true},
        {"today's copy empty", earlier, [](const QString& p) { QFile(p).resize(0); }, true},
        {"today's copy with a damaged page",
         earlier,
         [](const QString& p) {
             QFile f(p);
             f.open(QIODevice::ReadWrite);
             f.seek(4096 * 2);
             f.write(QByteArray(4096 * 4, '\x5a'));
         },
         true},
    };
    for (const Case& c : cases) {
        QDir(folder()).removeRecursively();
        const QString copy = store::takeBackup(ledgerPath(), c.taken)->path;
        c.harm(copy);
        EXPECT_EQ(store::backupDue(ledgerPath(), now.date()), c.due) << c.what;
        store::BackupOptions daily;
        daily.onlyWhenDue = true;
        const store::BackupResult r = store::takeBackup(ledgerPath(), now, daily);
        EXPECT_TRUE(r) << c.what << reasonOf(r).toStdString();
        EXPECT_EQ(r->skipped, !c.due) << c.what;
        EXPECT_EQ(files().size(), c.due ? 2 : 1) << c.what;
    }
}

// What a copy or a restore cut short by kill -9 left behind goes at the next
// start and before the next copy; a copy being written meanwhile is left alone.
TEST_F(Backups, LeftoversGoButNotACopyUnderWay) {
    addEntries(400);
    QDir().mkpath(folder());
    const QString part = QDir(folder()).filePath("data-20240519-080000.mdb.part");
    const QString staged = ledgerPath() + ".restoring";
    for (const QString& p : {part, staged, staged + "-journal"}) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("half");
    }
    // A copy under way, stopped after its first step until told to go on.
    std::binary_semaphore stepped(0), goOn(0);
    bool first = true;
    store::BackupOptions slow;
    slow.pace = {1, 0};
    slow.progress = [&](int, int total) {
        if (first && total > 0) {
            first = false;
            stepped.release();
            goOn.acquire();
        }
        return true;
    };
    std::optional<store::BackupResult> running;
    std::thread copying([&] { running.emplace(store::takeBackup(ledgerPath(), now, slow)); });
    stepped.acquire();
    // It removed the old leftovers before it began.
    EXPECT_FALSE(QFileInfo::exists(part));
    EXPECT_FALSE(QFileInfo::exists(staged));
    EXPECT_FALSE(QFileInfo::exists(staged + "-journal"));
    const QString underWay = QDir(folder()).filePath(store::backupName(now) + ".part");
    ASSERT_TRUE(QFileInfo::exists(underWay));
    store::removeLeftovers(ledgerPath());  // as a second program's start does
    EXPECT_TRUE(QFileInfo::exists(underWay));
    goOn.release();
    copying.join();
    ASSERT_TRUE(running && *running) << reasonOf(*running).toStdString();
    EXPECT_EQ(files(), QStringList{store::backupName(now)});

    // Left by a copy that was killed: the next start removes it, and it is
    // never listed.
    QFile f(part);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(store::listCopies(ledgerPath()).size(), 1u);
    // Nor restored, though it were whole.
    ASSERT_TRUE(QFile::remove(part));
    ASSERT_TRUE(QFile::copy((*running)->path, part));
    addEntries(1);
    EXPECT_FALSE(store::restoreLedger(session(), ledgerPath(), part, now.addSecs(60)));
    EXPECT_EQ(count("データ"), 401);
    store::removeLeftovers(ledgerPath());
    EXPECT_FALSE(QFileInfo::exists(part));
}

} // namespace
