#pragma once
#include <QDate>
#include <QString>
#include <memory>
#include <vector>

namespace db { class Connection; }
namespace store { class Session; }

// The generated ledgers the benchmarks run against.
namespace bench {

struct Size {
    QString label;  // "10k", "100k", "1M", "10M": also the file name without ".mdb"
    qint64 entries;
};
// The sizes measured: 10k, 100k and 1M unless chosen otherwise.
const std::vector<Size>& sizes();
// Chooses them by label ("10k", "10M" …); unknown labels are passed over.
void chooseSizes(const QStringList& labels);

void setLedgerFolder(const QString& dir);
QString ledgerPath(const Size& s);

// The ledger of a size, opened as the program opens it, once per run. A
// ledger linked in from elsewhere (one shared by several runs) is only
// read: it is opened read-only.
std::shared_ptr<db::Connection> ledger(const Size& s);

// A program folder holding a throwaway copy of the ledger as data.mdb, for
// the windows and for writes; beside the ledgers (same disk, so a commit
// costs what it costs the user) and removed at the end of the run.
QString programFolder(const Size& s);
std::shared_ptr<db::Connection> programLedger(const Size& s);
void removeProgramFolders();

// The ledger's latest entry date: "today" when it was generated.
QDate lastDay(db::Connection& c);
QString dayText(const QDate& d);

// The open ledger the benchmarks' windows are handed, one per process.
store::Session& session();

} // namespace bench
