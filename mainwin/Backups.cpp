/*
 * Starts the daily backup and offers to restore the ledger from a copy. startDailyBackup leaves
 * the due check and the copying to a BackupJob, then reports any failure other than a stop in a
 * message box over the current main window. offerRestore looks up the newest good copy itself or
 * takes one already found, asks the user, restores as the settings page does, and reloads the main
 * window only when the ledger was replaced.
 */
#include "mainwin/Backups.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Program.h"
#include "settings/BackupJob.h"
#include "settings/Restore.h"
#include "store/Backups.h"
#include "store/Amount.h"

namespace mainwin {

void startDailyBackup() {
    // Whether today has a sound copy is judged on the job's thread: checking
    // a copy reads it whole.
    store::BackupOptions daily;
    daily.onlyWhenDue = true;
    BackupJob* job = BackupJob::start(ui::Program::ledgerPath(), QDateTime(ui::Clock::today(), ui::Clock::now()), daily);
    // With no job there is no result to wait for.
    if (!job) return;
    QObject::connect(job, &BackupJob::finished, [](const store::BackupResult& r) {
        // A successful copy and a stopped job both stay silent; only other failures reach the
        // user.
        if (r || r.failure().cause == store::Failure::Cause::Stopped) return;
        ui::MainHost* host = ui::MainHost::current();
        // With no current main window the message box has no parent.
        ui::MessageBox::failure(host ? host->window() : nullptr,
                                QStringLiteral("今日のバックアップを作成できませんでした。台帳はそのままで、"
                                               "このまま使えます。"),
                                r.reason());
    });
}

bool offerRestore(store::Session& ledger, QWidget* parent) {
    return offerRestore(ledger, parent, QString(), store::newestGoodCopy(ui::Program::ledgerPath()));
}

bool offerRestore(store::Session& ledger, QWidget* parent, const QString& lead, const std::optional<store::BackupCopy>& copy) {
    // A lead is set apart from the question by one blank line.
    const QString opening = lead.isEmpty() ? QString() : lead + QStringLiteral("\n\n");
    if (!copy) {
        ui::MessageBox::notice(parent, opening + QStringLiteral("復元できるバックアップがありません。"));
        return false;
    }
    QString entries;
    // The count appears only when the copy records one, grouped: 12345 entries show as （12,345 件）.
    if (copy->entries) entries = QStringLiteral("（%1 件）").arg(store::groupDigits(QString::number(*copy->entries)));
    const ui::Answer answer = ui::MessageBox::show(
        parent,
        opening + QStringLiteral("%1 のバックアップ%2から台帳を復元しますか。\n"
                                 "いまの台帳はバックアップのフォルダーに残します。")
                      .arg(settings::copyTimeText(copy->path), entries),
        ui::Buttons::YesNo, QStringLiteral("復元"));
    // Anything but はい, including closing the box, leaves the ledger untouched.
    if (answer != ui::Answer::Yes) return false;
    if (!settings::restoreFromCopy(parent, ledger, copy->path)) return false;
    // Only a replaced ledger reloads the window, so a declined or failed restore keeps it as it
    // is.
    if (ui::MainHost* host = ui::MainHost::current()) host->reload(true);
    return true;
}

} // namespace mainwin
