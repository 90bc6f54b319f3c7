#include "store/Backups.h"
#include "store/FileSync.h"
#include "store/History.h"
#include "store/Summary.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/FileCheck.h"
#include "platform/db/FileHeader.h"
#include "store/Ledger.h"
#include "store/Session.h"
#include "store/Sql.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace store {

namespace {

const QString kNamePattern = QStringLiteral("yyyyMMdd-HHmmss");

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The same failure led by what could not be done.
Failure ledBy(const QString& lead, Failure f) {
    f.reason.prepend(lead);
    return f;
}

int renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0 ? 0 : errno;
}

QStringList copyNames(const QString& folder) {
    QStringList names;
    for (const QString& n : QDir(folder).entryList({QStringLiteral("data-*.mdb")}, QDir::Files))
        if (backupTime(n)) names << n;
    return names;
}

void rotate(const QString& folder, const QDate& today, const QString& newest) {
    const QStringList names = copyNames(folder);
    const QStringList keep = copiesToKeep(names, today);
    for (const QString& n : names)
        if (!keep.contains(n) && n != newest) QFile::remove(QDir(folder).filePath(n));
}

// Held by whoever writes a copy or puts a restored ledger in place, in any
// running copy of the program (a lock on a file of the backup folder, which
// the system drops when its holder ends, even by kill -9): only the holder
// may take what is half-written for a leftover.
class CopyLock {
public:
    explicit CopyLock(const QString& folder) {
        const QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".copy.lock")));
        fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    }
    ~CopyLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    CopyLock(const CopyLock&) = delete;
    CopyLock& operator=(const CopyLock&) = delete;

    // False when the lock file cannot be made (a folder nobody may write to,
    // where no copy can be written either): the work goes on without it.
    bool usable() const { return fd_ >= 0; }
    bool tryTake() { return fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0; }
    // Waits while goOn says so, at most limitMs.
    bool take(const std::function<bool()>& goOn, int limitMs) {
        for (int waited = 0;; waited += kStepMs) {
            if (tryTake()) return true;
            if (fd_ < 0 || waited >= limitMs || (goOn && !goOn())) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
        }
    }

private:
    static constexpr int kStepMs = 50;
    int fd_;
};

// How long a copy or a restore waits for another program's to end.
constexpr int kLockWaitMs = 30000;

const QString kBusyReason = QStringLiteral("ほかに起動している記帳録がバックアップまたは復元を行っていて、終わりませんでした。しばらくしてからやり直してください。");

QString stagedPath(const QString& ledgerPath) { return ledgerPath + QStringLiteral(".restoring"); }

// With the lock held: nobody is writing these.
void removeLeftoversLocked(const QString& ledgerPath) {
    const QString folder = backupFolder(ledgerPath);
    for (const QString& n : QDir(folder).entryList({QStringLiteral("data-*.mdb.part"), QStringLiteral("data-*.mdb.part-journal")},
                                                   QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(QDir(folder).filePath(n));
    const QString staged = stagedPath(ledgerPath);
    QFile::remove(staged);
    for (const QString& side : sideFiles(staged)) QFile::remove(side);
}

Result<void> makeFolder(const QString& folder) {
    const QFileInfo fi(folder);
    if (fi.exists() && !fi.isDir())
        return refusal(QStringLiteral("バックアップ用のフォルダー「%1」を作れません。同じ名前のファイルがあります。").arg(shown(folder)));
    if (!fi.exists() && !QDir().mkpath(folder))
        return ledBy(QStringLiteral("バックアップ用のフォルダー「%1」を作れません。").arg(shown(folder)), fileFailure(errno));
    return {};
}

// Whole: before a copy is restored, every page, index and kept sum. Pages:
// the day's judgement at every start, the header, the pages (the engine's
// quick check) and a ledger's tables, in well under a second at a million
// entries where the whole check takes ten.
enum class CopyCheck { Whole, Pages };

std::optional<QString> copyFault(const QString& path, CopyCheck depth) {
    if (fileKind(path) != FileKind::Ledger) return QStringLiteral("記帳録の台帳ファイルではありません。");
    if (const auto fault = db::headerFault(path)) return QStringLiteral("ファイルが壊れています（%1）。").arg(*fault);
    try {
        const QString found = depth == CopyCheck::Whole ? db::integrityCheck(path) : db::quickCheck(path);
        if (found != QLatin1String("ok"))
            return QStringLiteral("ファイルが壊れています（%1）。").arg(found.section(QLatin1Char('\n'), 0, 0));
        auto c = db::Connection::open(path, db::Connection::Mode::ReadOnly);
        checkLedger(*c);
        if (depth == CopyCheck::Whole && summary::present(*c) && !summaryMatchesEntries(*c))
            return QStringLiteral("台帳として使えません。集計表が記録と一致しません。");
    } catch (const LedgerError& e) {
        return QStringLiteral("台帳として使えません。") + e.reason();
    } catch (const db::DbError& e) {
        return e.reason();
    }
    return std::nullopt;
}

bool dueLocked(const QString& ledgerPath, const QDate& today) {
    const QString folder = backupFolder(ledgerPath);
    for (const QString& n : copyNames(folder))
        if (backupTime(n)->date() == today && !copyFault(QDir(folder).filePath(n), CopyCheck::Pages)) return false;
    return true;
}

// The copy itself, with the lock held.
BackupResult copyLocked(const QString& ledgerPath, const QDateTime& now, const BackupOptions& options) {
    const QString folder = backupFolder(ledgerPath);
    // Two copies in one second: the later one takes the next free second.
    QDateTime t = now;
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    while (QFileInfo::exists(QDir(folder).filePath(backupName(t)))) t = t.addSecs(1);
    const QString target = QDir(folder).filePath(backupName(t));
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);

    try {
        if (!db::onlineBackup(ledgerPath, part, options.pace, options.progress)) {
            QFile::remove(part);
            return Failure{QStringLiteral("バックアップを中断しました。"), Failure::Cause::Stopped};
        }
    } catch (const db::DbError& e) {
        QFile::remove(part);
        return engineFailure(e);
    }

    QString fault;
    try {
        const QString found = db::quickCheck(part);
        if (found != QLatin1String("ok")) fault = found.section(QLatin1Char('\n'), 0, 0);
    } catch (const db::DbError& e) {
        fault = e.reason();
    }
    if (!fault.isEmpty()) {
        QFile::remove(part);
        return Failure{QStringLiteral("作成したコピーの検査で問題が見つかりました（%1）。").arg(fault), Failure::Cause::Engine};
    }
    if (const int err = syncFile(part)) {
        QFile::remove(part);
        return fileFailure(err);
    }
    if (const int err = renameOver(part, target)) {
        QFile::remove(part);
        return fileFailure(err);
    }
    syncFolder(folder);
    // Old copies go only once a new one is safely in place.
    if (options.rotate) rotate(folder, now.date(), QFileInfo(target).fileName());
    return TakenCopy{target, false};
}

// The ledger exactly as found, and the journal of its unfinished write with
// it, as data-...-damaged.mdb: the engine could not read it whole.
BackupResult keepAsFound(const QString& ledgerPath, const QDateTime& now) {
    const QString kept = QDir(backupFolder(ledgerPath))
                             .filePath(QStringLiteral("data-") + now.toString(kNamePattern) + QStringLiteral("-damaged.mdb"));
    const QString journal = ledgerPath + QStringLiteral("-journal");
    const bool withJournal = db::hasHotJournal(ledgerPath);
    QFile::remove(kept + QStringLiteral("-journal"));
    const auto copied = [](const QString& from, const QString& to) {
        return !QFileInfo::exists(to) && QFile::copy(from, to) && syncFile(to) == 0;
    };
    if (copied(ledgerPath, kept) && (!withJournal || copied(journal, kept + QStringLiteral("-journal")))) {
        syncFolder(backupFolder(ledgerPath));
        return TakenCopy{kept, false};
    }
    const int err = errno;
    QFile::remove(kept);
    QFile::remove(kept + QStringLiteral("-journal"));
    return fileFailure(err ? err : EIO);
}

// A write of the ledger cut short (its hot journal) is rolled back, and a
// write-ahead log taken in, by a writing connection's first read: the file
// then holds one whole state. Throws DbError.
void settle(const QString& ledgerPath) {
    if (!db::hasHotJournal(ledgerPath) && !QFileInfo::exists(ledgerPath + QStringLiteral("-wal"))) return;
    db::Connection::open(ledgerPath)->query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

// Keeps the ledger about to be replaced: whole and consistent when the
// engine can read it, otherwise byte for byte.
BackupResult keepReplaced(const QString& ledgerPath, const QDateTime& now) {
    bool readable = fileKind(ledgerPath) == FileKind::Ledger && !db::headerFault(ledgerPath);
    if (readable) {
        try {
            settle(ledgerPath);
        } catch (const db::DbError& e) {
            if (!e.isDamage()) return engineFailure(e);
            readable = false;
        }
    }
    if (readable) {
        BackupOptions whole;
        whole.pace = {-1, 0};
        whole.rotate = false;
        BackupResult r = copyLocked(ledgerPath, now, whole);
        if (r) return r;
    }
    return keepAsFound(ledgerPath, now);
}

} // namespace

QString backupFolder(const QString& ledgerPath) {
    return QDir(QFileInfo(ledgerPath).absolutePath()).filePath(QStringLiteral("backup"));
}

QString backupName(const QDateTime& taken) {
    return QStringLiteral("data-") + taken.toString(kNamePattern) + QStringLiteral(".mdb");
}

std::optional<QDateTime> backupTime(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^data-(\\d{8}-\\d{6})\\.mdb$"));
    const QRegularExpressionMatch m = re.match(name);
    if (!m.hasMatch()) return std::nullopt;
    const QDateTime t = QDateTime::fromString(m.captured(1), kNamePattern);
    if (!t.isValid()) return std::nullopt;
    return t;
}

QStringList copiesToKeep(const QStringList& names, const QDate& today) {
    std::vector<std::pair<QDateTime, QString>> copies;
    for (const QString& n : names)
        if (const auto t = backupTime(n)) copies.emplace_back(*t, n);
    std::sort(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a > b; });
    QStringList keep;
    for (size_t i = 0; i < copies.size() && i < 10; ++i) keep << copies[i].second;
    for (int k = 0; k < 12; ++k) {
        const QDate month = QDate(today.year(), today.month(), 1).addMonths(-k);
        for (const auto& [t, n] : copies)
            if (t.date().year() == month.year() && t.date().month() == month.month()) {
                if (!keep.contains(n)) keep << n;
                break;  // newest first: the month's newest
            }
    }
    return keep;
}

bool backupDue(const QString& ledgerPath, const QDate& today) { return dueLocked(ledgerPath, today); }

void removeLeftovers(const QString& ledgerPath) {
    const QString folder = backupFolder(ledgerPath);
    if (!QFileInfo(folder).isDir()) {
        // No copy or restore can be under way without the folder.
        QFile::remove(stagedPath(ledgerPath));
        for (const QString& side : sideFiles(stagedPath(ledgerPath))) QFile::remove(side);
        return;
    }
    CopyLock lock(folder);
    if (lock.tryTake()) removeLeftoversLocked(ledgerPath);
}

BackupResult takeBackup(const QString& ledgerPath, const QDateTime& now, const BackupOptions& options) {
    const QString folder = backupFolder(ledgerPath);
    if (Result<void> made = makeFolder(folder); !made) return made.failure();
    CopyLock lock(folder);
    const auto goOn = [&options] { return !options.progress || options.progress(0, 0); };
    if (lock.usable()) {
        if (!lock.take(goOn, kLockWaitMs)) {
            if (!goOn()) return Failure{QStringLiteral("バックアップを中断しました。"), Failure::Cause::Stopped};
            return Failure{kBusyReason, Failure::Cause::Busy};
        }
        removeLeftoversLocked(ledgerPath);
    }
    if (options.onlyWhenDue && !dueLocked(ledgerPath, now.date())) return TakenCopy{QString(), true};
    return copyLocked(ledgerPath, now, options);
}

std::vector<BackupCopy> listCopies(const QString& ledgerPath) {
    const QString folder = backupFolder(ledgerPath);
    std::vector<BackupCopy> copies;
    for (const QString& n : copyNames(folder)) {
        BackupCopy c;
        c.path = QDir(folder).filePath(n);
        c.taken = *backupTime(n);
        c.size = QFileInfo(c.path).size();
        try {
            auto conn = db::Connection::open(c.path);
            c.entries = summary::entryCount(*conn);
        } catch (const db::DbError&) {
        }
        copies.push_back(c);
    }
    std::sort(copies.begin(), copies.end(), [](const BackupCopy& a, const BackupCopy& b) { return a.taken > b.taken; });
    return copies;
}

std::optional<QString> checkCopy(const QString& path) { return copyFault(path, CopyCheck::Whole); }

std::optional<BackupCopy> newestGoodCopy(const QString& ledgerPath) {
    for (const BackupCopy& c : listCopies(ledgerPath))
        if (!checkCopy(c.path)) return c;
    return std::nullopt;
}

Result<QString> restoreLedger(Session& ledger, const QString& ledgerPath, const QString& copyPath, const QDateTime& now) {
    // Only a finished copy: never a half-written one nor a damaged ledger kept aside.
    if (!backupTime(QFileInfo(copyPath).fileName())) return refusal(QStringLiteral("このファイルはバックアップではありません。"));
    if (const auto fault = checkCopy(copyPath)) return refusal(QStringLiteral("このバックアップは使えません。") + *fault);
    const QString folder = backupFolder(ledgerPath);
    const QString keepFailed = QStringLiteral("現在の台帳のバックアップを作成できませんでした。");
    if (Result<void> made = makeFolder(folder); !made) return ledBy(keepFailed, made.failure());
    CopyLock lock(folder);
    if (lock.usable()) {
        if (!lock.take({}, kLockWaitMs)) return Failure{kBusyReason, Failure::Cause::Busy};
        removeLeftoversLocked(ledgerPath);
    }

    // The chosen copy is read first, before anything else is written beside it.
    const QString staged = stagedPath(ledgerPath);
    const auto dropStaged = [&staged] {
        QFile::remove(staged);
        for (const QString& side : sideFiles(staged)) QFile::remove(side);
    };
    try {
        db::onlineBackup(copyPath, staged, {-1, 0});
        // The copy was taken while someone was signed in: its password is asked again.
        auto c = db::Connection::open(staged);
        c->execute(sql::kAskPasswordAtNextStart);
        // The copy's actions were taken on a ledger that is now replaced: a new history starts.
        history::clear(*c);
    } catch (const db::DbError& e) {
        dropStaged();
        return engineFailure(e);
    }
    if (const int err = syncFile(staged)) {
        dropStaged();
        return fileFailure(err);
    }

    const BackupResult previous = keepReplaced(ledgerPath, now);
    if (!previous) {
        dropStaged();
        return ledBy(keepFailed, previous.failure());
    }

    const bool shared = ledger.isOpen() && QFileInfo(ledger.path()) == QFileInfo(ledgerPath);
    if (shared) ledger.replace(nullptr);
    // The ledger's own journal, if any, was rolled back or kept with it: none
    // may stay to be rolled into the restored content.
    if (Result<void> placed = placeLedgerFile(staged, ledgerPath); !placed) {
        dropStaged();
        if (shared) {
            try {
                ledger.replace(openLedger(ledgerPath));
            } catch (const LedgerError&) {
            }
        }
        return placed.failure();
    }
    if (shared) {
        try {
            ledger.replace(openLedger(ledgerPath));
        } catch (const LedgerError&) {
            // The ledger is replaced all the same; the main window's next
            // load opens it again or says why it cannot.
        }
    }
    return previous->path;
}

} // namespace store
