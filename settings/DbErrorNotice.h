#pragma once
#include <QString>

class QWidget;
namespace db { class DbError; }

namespace settings {

// Tells the user, in the window's usual message box, which action the
// ledger refused; the engine's own words follow for whoever has to look.
void reportDbError(QWidget* parent, const QString& what, const db::DbError& e);

} // namespace settings
