#pragma once

#include <QString>

class QApplication;
namespace store { class Session; }

// What happens before the main window is built.
namespace startup {

// Whether the text encoding of CSV files (code page 932) can be written; if
// not, says so and returns false: the program should end.
bool requireCp932(bool available);

// Opens the ledger (ui::Program::ledgerPath) in the session. A missing
// file is created after the user agrees, with its folder; a file that cannot
// be used is reported with its path and left as it is. False when the program
// must end.
bool openLedgerAtStartup(store::Session& ledger);

// Start-up found an old Access ledger at ledgerPath: asks whether to convert
// it (the original is kept beside it under a free name), converts it on Yes
// and tells what came across. True when ledgerPath now holds the converted
// ledger; on No or any failure it says why, leaves the original where and as
// it was, and returns false: the program should end.
bool convertOldLedger(const QString& ledgerPath);

// Ends the program once no window is left (the main window may be hidden
// behind the sign-in window, or replaced by a fresh one, meanwhile).
void endWhenNoWindowLeft(QApplication& app);

} // namespace startup
