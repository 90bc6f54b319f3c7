/*
 * Shows the caller's description of the refused action, then on a new line the engine's message
 * inside full-width parentheses.
 */
#include "settings/DbErrorNotice.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"

namespace settings {

void reportDbError(QWidget* parent, const QString& what, const db::DbError& e) {
    ui::MessageBox::notice(parent, what + QStringLiteral("\n（") + e.message() + QStringLiteral("）"));
}

} // namespace settings
