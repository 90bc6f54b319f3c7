#include "store/Backups.h"
#include "store/FileSync.h"
#include "store/History.h"
#include "store/Summary.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/FileCheck.h"
#include "store/Ledger.h"
#include "store/Module1.h"
#include "store/Sql.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace store {

namespace {

const QString kNamePattern = QStringLiteral("yyyyMMdd-HHmmss");

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// A file-system error number as the user reads it.
QString fsReason(int err) {
    QString why;
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        why = QStringLiteral("ディスクの空き容量が足りません。");
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        why = QStringLiteral("フォルダーが読み取り専用で、書き込めません。");
        break;
    case EIO:
        why = QStringLiteral("ファイルの読み書き中にエラーが起きました（入出力エラー）。");
        break;
    default:
        why = QStringLiteral("ファイルを操作できませんでした。");
    }
    return why + QStringLiteral("（") + QString::fromLocal8Bit(std::strerror(err)) + QStringLiteral("）");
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

bool backupDue(const QString& ledgerPath, const QDate& today) {
    for (const QString& n : copyNames(backupFolder(ledgerPath)))
        if (backupTime(n)->date() == today) return false;
    return true;
}

BackupResult takeBackup(const QString& ledgerPath, const QDateTime& now, const BackupOptions& options) {
    BackupResult r;
    const QString folder = backupFolder(ledgerPath);
    const QFileInfo fi(folder);
    if (fi.exists() && !fi.isDir()) {
        r.reason = QStringLiteral("バックアップ用のフォルダー「%1」を作れません。同じ名前のファイルがあります。").arg(shown(folder));
        return r;
    }
    if (!fi.exists() && !QDir().mkpath(folder)) {
        r.reason = QStringLiteral("バックアップ用のフォルダー「%1」を作れません。").arg(shown(folder)) + fsReason(errno);
        return r;
    }
    // Two copies in one second: the later one takes the next free second.
    QDateTime t = now;
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    while (QFileInfo::exists(QDir(folder).filePath(backupName(t)))) t = t.addSecs(1);
    QString target = QDir(folder).filePath(backupName(t));
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);

    try {
        if (!db::onlineBackup(ledgerPath, part, options.pace, options.progress)) {
            QFile::remove(part);
            r.stopped = true;
            r.reason = QStringLiteral("バックアップを中断しました。");
            return r;
        }
    } catch (const db::DbError& e) {
        QFile::remove(part);
        r.reason = e.reason();
        return r;
    }

    QString fault;
    try {
        const QString found = db::quickCheck(part);
        if (found != QLatin1String("ok")) fault = found.section(QLatin1Char('\n'), 0, 0);
    } catch (const db::DbError& e) {
        fault = e.reason();
    }
    if (!fault.isEmpty()) {
        if (!options.keepDamaged) {
            QFile::remove(part);
            r.reason = QStringLiteral("作成したコピーの検査で問題が見つかりました（%1）。").arg(fault);
            return r;
        }
        target = QDir(folder).filePath(QStringLiteral("data-") + t.toString(kNamePattern) + QStringLiteral("-damaged.mdb"));
        r.damaged = true;
    }
    if (const int err = syncFile(part)) {
        QFile::remove(part);
        r.reason = fsReason(err);
        return r;
    }
    if (const int err = renameOver(part, target)) {
        QFile::remove(part);
        r.reason = fsReason(err);
        return r;
    }
    syncFolder(folder);
    r.ok = true;
    r.path = target;
    // Old copies go only once a new one is safely in place.
    if (!r.damaged && options.rotate) rotate(folder, now.date(), QFileInfo(target).fileName());
    return r;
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

std::optional<QString> checkCopy(const QString& path) {
    if (fileKind(path) != FileKind::Ledger) return QStringLiteral("記帳録の台帳ファイルではありません。");
    try {
        const QString found = db::integrityCheck(path);
        if (found != QLatin1String("ok"))
            return QStringLiteral("ファイルが壊れています（%1）。").arg(found.section(QLatin1Char('\n'), 0, 0));
        auto c = db::Connection::open(path);
        checkLedger(*c);
    } catch (const LedgerError& e) {
        return QStringLiteral("台帳として使えません。") + e.reason();
    } catch (const db::DbError& e) {
        return e.reason();
    }
    return std::nullopt;
}

std::optional<BackupCopy> newestGoodCopy(const QString& ledgerPath) {
    for (const BackupCopy& c : listCopies(ledgerPath))
        if (!checkCopy(c.path)) return c;
    return std::nullopt;
}

RestoreResult restoreLedger(const QString& ledgerPath, const QString& copyPath, const QDateTime& now) {
    RestoreResult r;
    if (const auto fault = checkCopy(copyPath)) {
        r.reason = QStringLiteral("このバックアップは使えません。") + *fault;
        return r;
    }
    // The chosen copy is read first, before anything else is written beside it.
    const QString staged = ledgerPath + QStringLiteral(".restoring");
    QFile::remove(staged);
    try {
        db::onlineBackup(copyPath, staged, {-1, 0});
        // The copy was taken while someone was signed in: its password is asked again.
        auto c = db::Connection::open(staged);
        c->execute(sql::kResetFlag);
        // The copy's actions were taken on a ledger that is now replaced: a new history starts.
        history::clear(*c);
    } catch (const db::DbError& e) {
        QFile::remove(staged);
        r.reason = e.reason();
        return r;
    }
    if (const int err = syncFile(staged)) {
        QFile::remove(staged);
        r.reason = fsReason(err);
        return r;
    }

    // The ledger being replaced is kept, even when it is damaged.
    BackupOptions whole;
    whole.pace = {-1, 0};
    whole.keepDamaged = true;
    whole.rotate = false;
    BackupResult previous = takeBackup(ledgerPath, now, whole);
    if (!previous.ok && QFileInfo(backupFolder(ledgerPath)).isDir()) {
        // Too damaged for the engine to read: the file is kept byte for byte.
        const QString raw = QDir(backupFolder(ledgerPath))
                                .filePath(QStringLiteral("data-") + now.toString(kNamePattern) + QStringLiteral("-damaged.mdb"));
        if (!QFileInfo::exists(raw) && QFile::copy(ledgerPath, raw) && syncFile(raw) == 0) {
            previous.ok = true;
            previous.path = raw;
        }
    }
    if (!previous.ok) {
        QFile::remove(staged);
        r.reason = QStringLiteral("現在の台帳のバックアップを作成できませんでした。") + previous.reason;
        return r;
    }

    const bool shared = Module1::hasDb() && QFileInfo(Module1::db().path()) == QFileInfo(ledgerPath);
    if (shared) Module1::setDb(nullptr);
    if (const int err = renameOver(staged, ledgerPath)) {
        QFile::remove(staged);
        r.reason = fsReason(err);
        if (shared) {
            try {
                Module1::setDb(openLedger(ledgerPath));
            } catch (const LedgerError&) {
            }
        }
        return r;
    }
    syncFolder(QFileInfo(ledgerPath).absolutePath());
    r.ok = true;
    r.previousCopy = previous.path;
    if (shared) {
        try {
            Module1::setDb(openLedger(ledgerPath));
        } catch (const LedgerError& e) {
            // The ledger is replaced all the same; the main window's next
            // load opens it again or says why it cannot.
            r.reason = e.reason();
        }
    }
    return r;
}

} // namespace store
