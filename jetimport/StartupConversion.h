#pragma once
#include <QString>

class QWidget;

namespace jetimport {

// Start-up found a Jet (Access) ledger at ledgerPath. Asks whether to convert
// it; on Yes it is imported into a new ledger beside it, and only then is the
// original kept under a free name (data.mdb.jet, data.mdb.jet.1 ...) and the
// new ledger moved into place at ledgerPath; the user is told what came across. Returns true
// when ledgerPath now holds the converted ledger. On No or any failure it says
// why, leaves the original where and as it was, and returns false: the
// program should end.
bool convertAtStartup(QWidget* parent, const QString& ledgerPath);

// The first of ledgerPath.jet, ledgerPath.jet.1, ... that does not exist.
QString backupName(const QString& ledgerPath);

} // namespace jetimport
