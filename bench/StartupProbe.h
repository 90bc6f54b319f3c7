#pragma once
#include <QString>

namespace bench {

// In a fresh process, as the program starts: QApplication, data.mdb opened
// and checked, the main window built and shown with its totals. Prints the time this
// took and the peak memory, then the peak with the correction window open on
// the largest tab and after a year's extraction in the list window.
// size is a ledger's label ("1M"). Returns the exit status.
// With backupDay the ledger's folder holds no copy of today, so the day's
// backup starts as soon as the window is shown (the program waits a moment
// more); otherwise a copy of today is there and none starts. Either way the
// start-up figure includes that decision, and on a backup day the copy's
// time to the end follows.
int probeStartup(const QString& size, int argc, char** argv, bool backupDay = false);

} // namespace bench
