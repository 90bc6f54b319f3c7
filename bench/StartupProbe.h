#pragma once
#include <QString>

namespace bench {

// In a fresh process, as the program starts: QApplication, data.mdb opened
// and checked, the main window built and shown with its totals. Prints the time this
// took and the peak memory, then the peak with the correction window open on
// the largest tab and after a year's extraction in the list window.
// size is a ledger's label ("1M"). Returns the exit status.
int probeStartup(const QString& size, int argc, char** argv);

} // namespace bench
