#pragma once
#include <QDate>
#include <QString>
#include <memory>
#include <vector>

namespace db { class Connection; }

// The generated ledgers the benchmarks run against.
namespace bench {

struct Size {
    QString label;  // "10k", "100k", "1M": also the file name without ".mdb"
    qint64 entries;
};
const std::vector<Size>& sizes();

void setLedgerFolder(const QString& dir);
QString ledgerPath(const Size& s);

// The ledger of a size, opened as the program opens it, once per run.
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

} // namespace bench
