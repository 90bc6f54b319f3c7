#pragma once
#include "jetimport/ImportReport.h"
#include "jetimport/reader/JetReader.h"
#include <QString>
#include <stdexcept>

namespace jetimport {

// An import that was refused or failed; nothing was written.
class ImportError : public std::runtime_error {
public:
    ImportError(const QString& japanese, const QString& plain);
    const QString& japanese() const { return japanese_; }
    const QString& plain() const { return plain_; }

private:
    QString japanese_;
    QString plain_;
};

// Brings every row of the Jet ledger at jetPath into a new ledger at
// ledgerPath, which must not exist. The new ledger is written to a
// temporary file beside ledgerPath in one transaction and renamed into place
// only when complete; the Jet file is opened read-only, and read by a child
// process within limits, so that no damaged file can take the caller down.
// Throws ImportError.
ImportReport importLedger(const QString& jetPath, const QString& ledgerPath, const jet::ReadLimits& limits = {});

} // namespace jetimport
