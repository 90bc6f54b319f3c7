#pragma once

class QApplication;

// What happens before the main window is built.
namespace startup {

// Makes data.mdb in the program folder the shared connection. A missing
// file is created after the user agrees; a file that cannot be used is
// reported with its path and left as it is. False when the program must end.
bool openLedgerAtStartup();

// Ends the program once no window is left (the main window may be hidden
// behind the sign-in window, or replaced by a fresh one, meanwhile).
void endWhenNoWindowLeft(QApplication& app);

} // namespace startup
