#pragma once
#include "jetimport/Importer.h"

namespace jetimport {

// Turns the Jet ledger at ledgerPath into a ledger of this program in place:
// imports it into a new file beside it, and only when that is complete keeps
// the original under backupPath (which must be free) and moves the new ledger
// to ledgerPath. On any failure nothing has moved and nothing new is left:
// ledgerPath is the original, as it was. Throws ImportError.
ImportReport convertInPlace(const QString& ledgerPath, const QString& backupPath, const jet::ReadLimits& limits = {});

} // namespace jetimport
