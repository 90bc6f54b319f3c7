#pragma once
#include "platform/db/OnlineBackup.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Copies of the ledger in the folder "backup" beside it, named
// data-YYYYMMDD-HHMMSS.mdb after the time they were taken. A copy is
// written under a temporary name, checked by the engine, synced and only
// then renamed into place; nothing here shows a message.
namespace store {

QString backupFolder(const QString& ledgerPath);
QString backupName(const QDateTime& taken);
// The time a copy's name carries; nothing for a name of another form.
std::optional<QDateTime> backupTime(const QString& name);

// Of the copies' names, those to keep on the day today: the newest ten and
// the newest of each of the last twelve months (today's month among them).
// Names of another form are neither kept nor removed: they are not returned.
QStringList copiesToKeep(const QStringList& names, const QDate& today);

// No copy carries today's date: the first start of the day takes one.
bool backupDue(const QString& ledgerPath, const QDate& today);

struct BackupOptions {
    db::BackupPace pace;
    db::BackupProgress progress;
    // A copy that fails its check is kept anyway, as data-...-damaged.mdb,
    // outside the rotation (the ledger about to be replaced by a restore).
    bool keepDamaged = false;
    // Old copies are removed once this one is in place; a restore's copy of
    // the ledger it replaces removes none.
    bool rotate = true;
};

struct BackupResult {
    bool ok = false;
    bool stopped = false;  // progress stopped it; nothing is left behind
    QString path;          // the copy
    bool damaged = false;  // kept under keepDamaged though its check failed
    QString reason;        // why it failed, in Japanese
};

// Takes a copy of the ledger as it is now (named after now, or the next free
// second), then removes the copies the rotation no longer keeps. A copy
// that cannot be written or fails its check is removed and the reason
// returned; the ledger is only read. Safe on a thread of its own.
BackupResult takeBackup(const QString& ledgerPath, const QDateTime& now, const BackupOptions& options = {});

struct BackupCopy {
    QString path;
    QDateTime taken;
    qint64 size = 0;
    // Nothing when the copy cannot be read as a ledger.
    std::optional<qlonglong> entries;
};

// The copies in the folder, newest first.
std::vector<BackupCopy> listCopies(const QString& ledgerPath);

// Why a copy cannot be restored, in Japanese; nothing when it is a ledger
// that passes the engine's integrity check.
std::optional<QString> checkCopy(const QString& path);

// The newest copy that passes its check.
std::optional<BackupCopy> newestGoodCopy(const QString& ledgerPath);

struct RestoreResult {
    bool ok = false;
    QString reason;        // why nothing changed, in Japanese
    QString previousCopy;  // where the replaced ledger was kept
};

// Replaces the ledger by the copy: the copy is checked, the ledger backed
// up, the copy's content put beside the ledger with its sign-in flag reset
// (so its password is asked), the shared connection closed, the file
// renamed over the ledger and the shared connection opened on it. On any
// failure the ledger and the shared connection are as they were.
RestoreResult restoreLedger(const QString& ledgerPath, const QString& copyPath, const QDateTime& now);

} // namespace store
