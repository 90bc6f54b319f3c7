/*
 * Runs one ledger copy at a time on a std::thread, with g_running as the single slot that start
 * fills and deliver or the destructor empties. The worker stores its result and queues deliver on
 * the job's thread, while waitForRunning and stopRunning call deliver at once; deliver joins the
 * worker before emitting, so finished sees the result set.
 */
#include "settings/BackupJob.h"
#include <QCoreApplication>

namespace {
BackupJob* g_running = nullptr;
} // namespace

BackupJob* BackupJob::start(const QString& ledgerPath, const QDateTime& now, const store::BackupOptions& options) {
    if (g_running) return nullptr;
    auto* job = new BackupJob;
    g_running = job;
    store::BackupOptions own = options;
    // Once stop_ is set the wrapped callback returns false and the copy ends; otherwise the
    // caller's callback, if one was given, decides.
    own.progress = [job, outer = options.progress](int remaining, int total) {
        if (job->stop_) return false;
        return !outer || outer(remaining, total);
    };
    job->worker_ = std::thread([job, ledgerPath, now, own] {
        job->result_ = store::takeBackup(ledgerPath, now, own);
        QMetaObject::invokeMethod(job, &BackupJob::deliver, Qt::QueuedConnection);
    });
    // Quitting stops a copy under way rather than waiting for it.
    connect(qApp, &QCoreApplication::aboutToQuit, job, &BackupJob::stopRunning);
    return job;
}

BackupJob* BackupJob::running() { return g_running; }

void BackupJob::waitForRunning() {
    if (BackupJob* job = g_running) job->deliver();
}

void BackupJob::stopRunning() {
    if (BackupJob* job = g_running) {
        job->stop_ = true;
        job->deliver();
    }
}

void BackupJob::deliver() {
    // Both the queued call and a direct call can arrive; only the first emits finished and
    // schedules deletion.
    if (delivered_) return;
    delivered_ = true;
    if (worker_.joinable()) worker_.join();
    if (g_running == this) g_running = nullptr;
    emit finished(*result_);
    deleteLater();
}

BackupJob::~BackupJob() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    if (g_running == this) g_running = nullptr;
}
