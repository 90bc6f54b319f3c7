#pragma once
#include <QString>

namespace ui {

// The ledger's path and ending the program. Unless start-up chose another
// place, the ledger is data.mdb in the program folder.
class Program {
public:
    // The ledger's folder: backups and an old ledger's copy go beside it.
    static QString folder();
    // The ledger becomes data.mdb in dir.
    static void setFolder(const QString& dir);
    static QString ledgerPath();
    static void setLedgerPath(const QString& path);

    // Ends the program: the event loop stops after the current handler.
    static void end();
    static bool ended();
    // For another run in the same process.
    static void resetEnded();
};

} // namespace ui
