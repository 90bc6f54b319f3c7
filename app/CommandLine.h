#pragma once
#include <QString>
#include <optional>

// The program's command line, read before any window exists so that
// --help and --version work without a display.
namespace cli {

struct Request {
    QString ledgerPath;            // where the ledger is to be opened or made
    std::optional<int> exitCode;   // set when the program ends here
};

// Answers --help, --version and a wrong command line on the standard
// streams; otherwise chooses the ledger's place.
Request read(int argc, char** argv);

} // namespace cli
