#pragma once
#include "store/Backups.h"
#include <QObject>
#include <atomic>
#include <optional>
#include <thread>

// One copy of the ledger taken on a worker thread while the windows go on
// working; its result comes back on the windows' thread. One at a time.
class BackupJob : public QObject {
    Q_OBJECT
public:
    // Starts a copy of the ledger at ledgerPath named after now; nothing
    // (and no job) when one is running already.
    static BackupJob* start(const QString& ledgerPath, const QDateTime& now, const store::BackupOptions& options = {});
    static BackupJob* running();
    // Waits for the running copy, if any, and delivers its result at once.
    static void waitForRunning();
    // Stops the running copy (its temporary file is removed) and waits for it.
    static void stopRunning();

    ~BackupJob() override;

signals:
    // On the windows' thread; the job deletes itself afterwards.
    void finished(const store::BackupResult& result);

private:
    BackupJob() = default;
    void deliver();

    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::optional<store::BackupResult> result_;
    bool delivered_ = false;
};
