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
// convert it: it is imported into a new ledger, and only then is the original
// kept as backupPath (see backupName) and the new ledger moved to ledgerPath.
// On any failure nothing has moved.
Conversion convertLedger(const QString& ledgerPath, const QString& backupPath);

} // namespace jetimport
