#pragma once

class QApplication;

// What happens before the main window is built.
namespace startup {

// Makes the ledger (ui::Program::ledgerPath) the shared connection. A missing
// file is created after the user agrees, with its folder; a file that cannot
// be used is reported with its path and left as it is. False when the program
// must end.
bool openLedgerAtStartup();

// Ends the program once no window is left (the main window may be hidden
// behind the sign-in window, or replaced by a fresh one, meanwhile).
void endWhenNoWindowLeft(QApplication& app);

} // namespace startup
