#pragma once
#include <QString>

namespace ui {

// The program folder (where data.mdb lives) and ending the program.
class Program {
public:
    static QString folder();
    static void setFolder(const QString& dir);
    static QString ledgerPath();

    // Ends the program: the event loop stops after the current handler.
    static void end();
    static bool ended();
    static void resetEnded();
};

} // namespace ui
