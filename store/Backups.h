#pragma once
#include "platform/db/OnlineBackup.h"
#include "store/Result.h"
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

class Session;

QString backupFolder(const QString& ledgerPath);
QString backupName(const QDateTime& taken);
// The time a copy's name carries; nothing for a name of another form.
std::optional<QDateTime> backupTime(const QString& name);

// Of the copies' names, those to keep on the day today: the newest ten and
// the newest of each of the last twelve months (today's month among them).
// Names of another form are neither kept nor removed: they are not returned.
QStringList copiesToKeep(const QStringList& names, const QDate& today);

// No sound copy carries today's date: the first start of the day takes one.
// Sound here: its header, its pages (the engine's quick check) and a
// ledger's tables; checkCopy's whole check comes before a restore.
bool backupDue(const QString& ledgerPath, const QDate& today);

// Removes what a copy or a restore cut short left behind (a copy's
// temporary file, a restore's staged ledger), unless a running copy of the
// program is taking a copy or restoring at this moment.
void removeLeftovers(const QString& ledgerPath);

struct BackupOptions {
    db::BackupPace pace;
    // Also asked, with (0, 0), while the copy waits for another program's.
    db::BackupProgress progress;
    // Old copies are removed once this one is in place; a restore's copy of
    // the ledger it replaces removes none.
    bool rotate = true;
    // Only when backupDue: the day's copy, judged where the copy is taken.
    bool onlyWhenDue = false;
};

// A copy taken: where it is, or that none was due.
struct TakenCopy {
    QString path;
    bool skipped = false;  // onlyWhenDue, and today has a sound copy
};
using BackupResult = Result<TakenCopy>;

// Takes a copy of the ledger as it is now (named after now, or the next free
// second), then removes the copies the rotation no longer keeps. A copy
// that cannot be written or fails its check is removed and the reason
// returned (Failure::Cause::Stopped when progress stopped it, nothing left
// behind); the ledger is only read. Copies and restores of every running
// copy of the program take turns; leftovers are removed first. Safe on a
// thread of its own.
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
// (its header, tables and kept sums) that passes the engine's integrity check.
std::optional<QString> checkCopy(const QString& path);

// The newest copy that passes its check.
std::optional<BackupCopy> newestGoodCopy(const QString& ledgerPath);

// Replaces the ledger by the copy: the copy is checked, its content put
// beside the ledger with its sign-in flag reset (so its password is asked),
// the ledger kept as a copy (a write of it cut short rolled back first; one
// the engine cannot read whole kept byte for byte, with its journal, as
// data-...-damaged.mdb outside the rotation), the session closed when it
// holds the ledger, the ledger's journal and log removed, the file renamed
// over the ledger and the session put on it. Returns where the replaced
// ledger was kept. On any failure the ledger and the session are as they
// were.
Result<QString> restoreLedger(Session& ledger, const QString& ledgerPath, const QString& copyPath, const QDateTime& now);

} // namespace store
