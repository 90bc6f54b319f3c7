#pragma once
#include "store/Result.h"
#include <QString>

namespace jetimport {

// The first of ledgerPath.jet, ledgerPath.jet.1, ... that does not exist.
QString backupName(const QString& ledgerPath);

// Start-up found a Jet (Access) ledger at ledgerPath and the user agreed to
// convert it: it is imported into a new ledger, and only then is the original
// kept as backupPath (see backupName) and the new ledger moved to ledgerPath.
// Returns what came across, for the user; on any failure (why nothing did,
// for the user) nothing has moved: the original is left where and as it
// was, and the program should end.
store::Result<QString> convertLedger(const QString& ledgerPath, const QString& backupPath);

} // namespace jetimport
