/*
 * Restores the ledger from a chosen backup copy and tells the user the result, naming the copy by
 * the time read from its file name.
 */
#include "settings/Restore.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Program.h"
#include "settings/BackupJob.h"
#include "store/Backups.h"
#include <QDir>
#include <QFileInfo>

namespace settings {

QString copyTimeText(const QString& copyPath) {
    const auto t = store::backupTime(QFileInfo(copyPath).fileName());
    // The bare file name is shown when store::backupTime cannot read a time from it.
    return t ? t->toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")) : QFileInfo(copyPath).fileName();
}

bool restoreFromCopy(QWidget* parent, store::Session& ledger, const QString& copyPath) {
    BackupJob::waitForRunning();
    // On success, previous holds the path where the replaced ledger was kept. The current date and
    // time are passed to restoreLedger.
    const store::Result<QString> previous = store::restoreLedger(ledger, ui::Program::ledgerPath(), copyPath,
                                                                 QDateTime(ui::Clock::today(), ui::Clock::now()));
    if (!previous) {
        ui::MessageBox::failure(parent, QStringLiteral("復元できませんでした。台帳は変更されていません。"), previous.reason());
        return false;
    }
    ui::MessageBox::notice(parent, QStringLiteral("%1 のバックアップから台帳を復元しました。\n"
                                                  "それまでの台帳は「%2」として残しました。")
                                       .arg(copyTimeText(copyPath), QDir::toNativeSeparators(*previous)));
    return true;
}

} // namespace settings
