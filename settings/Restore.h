#pragma once
#include <QString>

class QWidget;
namespace store { class Session; }

namespace settings {

// Restores the ledger from a copy once the user has agreed: waits for a
// copy under way, then checks the chosen copy, keeps the current ledger as a
// copy, replaces it and puts the session on it. Tells the user
// how it went; true when the ledger was replaced (the caller then reloads
// the main window), false when nothing changed.
bool restoreFromCopy(QWidget* parent, store::Session& ledger, const QString& copyPath);

// A copy's time as the user reads it: "2024/05/01 12:34:56".
QString copyTimeText(const QString& copyPath);

} // namespace settings
