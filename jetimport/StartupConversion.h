#pragma once
#include <QString>

namespace jetimport {

// What converting the old ledger at start-up came to.
struct Conversion {
    // True when the ledger path now holds the converted ledger; false when
    // the original is left where and as it was (the program should end).
    bool converted = false;
    // What came across, or why nothing did, for the user.
    QString message;
};

// The first of ledgerPath.jet, ledgerPath.jet.1, ... that does not exist.
QString backupName(const QString& ledgerPath);

// Start-up found a Jet (Access) ledger at ledgerPath and the user agreed to
// convert it: the original is renamed to backupPath (see backupName),
// imported into a new ledger, and the new ledger moved into place at
// ledgerPath. On any failure the original goes back to ledgerPath.
Conversion convertLedger(const QString& ledgerPath, const QString& backupPath);

} // namespace jetimport
