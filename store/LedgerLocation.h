#pragma once
#include <QString>
#include <functional>

namespace store {

// Where the ledger was found, and why there.
struct LedgerPlace {
    enum class Source { Option, ProgramFolder, UserFolder };
    QString path;
    Source source;
};

// The name the user's data folder is made from (~/.local/share/kichoroku):
// set before the ledger's place is chosen.
void nameProgram();

// The user's data folder for this program (QStandardPaths::AppDataLocation).
QString userDataFolder();

// Whether files can be made in a folder. A parameter of the choice below so
// that a table of cases can state it (root may write even a chmod'ed folder).
using FolderProbe = std::function<bool(const QString& folder)>;
bool folderIsWritable(const QString& folder);

// True for a folder inside /usr (/usr/local among them) or /opt, where an
// installed program lives.
bool insideSystemPrefix(const QString& folder);

// In this order: the file given on the command line; data.mdb in the
// program's folder when it is there or the folder is writable (a copy kept
// in a folder of its own), never in a folder inside a system prefix;
// otherwise data.mdb in the user's data folder, which need not exist yet.
LedgerPlace chooseLedgerPlace(const QString& given, const QString& programFolder,
                              const FolderProbe& isWritable = folderIsWritable);

} // namespace store
