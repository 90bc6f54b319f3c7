#pragma once

#include <QString>
#include <optional>

class QWidget;
namespace store { struct BackupCopy; class Session; }

// The ledger's copies as the main window meets them.
namespace mainwin {

// On the day's first start (no sound copy carries today's date) a copy is
// taken on a worker thread; a copy that cannot be written is reported once,
// and the windows work on meanwhile.
void startDailyBackup();

// The ledger is damaged: offers (はい/いいえ) to restore the newest copy that
// passes its check and, on はい, restores it as the settings page does and
// reloads the main window on it (asking for its password). True when the
// ledger was replaced.
bool offerRestore(store::Session& ledger, QWidget* parent);
// The same with the copy already found (nothing: there is none), the
// question led by what is wrong with the ledger.
bool offerRestore(store::Session& ledger, QWidget* parent, const QString& lead, const std::optional<store::BackupCopy>& copy);

} // namespace mainwin
