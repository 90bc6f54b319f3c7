/*
 * Gives each ledger size its generated file in one folder, and opens each file at most once per
 * process, caching the connection by path in g_open. setLedgerFolder must run before any path is
 * built. A program folder gets its own copy of a ledger the first time it is asked for in a run,
 * and is listed in g_scratch. removeProgramFolders drops the cached connections and then deletes
 * those folders.
 */
#include "bench/Ledgers.h"
#include "store/Session.h"
#include "platform/db/Connection.h"
#include "store/Ledger.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <map>

namespace bench {

namespace {
QString g_folder;
// Keyed by file path, so a ledger and its program copy are separate entries.
std::map<QString, std::shared_ptr<db::Connection>> g_open;
// Program folders made in this run, in the order they were first asked for.
std::vector<QString> g_scratch;
} // namespace

namespace {
std::vector<Size>& chosen() {
    static std::vector<Size> s = {{"10k", 10'000}, {"100k", 100'000}, {"1M", 1'000'000}};
    return s;
}
} // namespace

const std::vector<Size>& sizes() { return chosen(); }

// The result keeps the order of known, not the order of labels. An empty list leaves no sizes at
// all.
void chooseSizes(const QStringList& labels) {
    static const std::vector<Size> known = {
        {"10k", 10'000}, {"100k", 100'000}, {"1M", 1'000'000}, {"10M", 10'000'000}};
    chosen().clear();
    for (const Size& s : known)
        if (labels.contains(s.label)) chosen().push_back(s);
}

void setLedgerFolder(const QString& dir) { g_folder = dir; }

QString ledgerPath(const Size& s) { return QDir(g_folder).filePath(s.label + QStringLiteral(".mdb")); }

std::shared_ptr<db::Connection> ledger(const Size& s) {
    // operator[] inserts an empty pointer on the first lookup; it is filled just below.
    auto& c = g_open[ledgerPath(s)];
    if (!c) {
        const QString path = ledgerPath(s);
        // A symbolic link is opened read-only straight through db::Connection. A plain file goes
        // through store::openLedger.
        c = QFileInfo(path).isSymLink() ? db::Connection::open(path, db::Connection::Mode::ReadOnly)
                                        : store::openLedger(path);
    }
    return c;
}

QString programFolder(const Size& s) {
    const QString dir = QDir(g_folder).filePath(QStringLiteral("program-") + s.label);
    const QString path = QDir(dir).filePath(QStringLiteral("data.mdb"));
    // Only the first call for a folder in a run wipes it and copies the ledger in. Later calls
    // reuse the copy, so earlier benchmarks' writes are still there.
    if (std::find(g_scratch.begin(), g_scratch.end(), dir) == g_scratch.end()) {
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        QFile::copy(ledgerPath(s), path);
        g_scratch.push_back(dir);
    }
    return dir;
}

std::shared_ptr<db::Connection> programLedger(const Size& s) {
    const QString path = QDir(programFolder(s)).filePath(QStringLiteral("data.mdb"));
    auto& c = g_open[path];
    if (!c) c = store::openLedger(path);
    return c;
}

void removeProgramFolders() {
    // This map's references are dropped before the folders are deleted.
    g_open.clear();
    for (const QString& dir : g_scratch) QDir(dir).removeRecursively();
    g_scratch.clear();
}

QDate lastDay(db::Connection& c) {
    // The dates are yyyyMMdd text, so the maximum text is the latest day. An empty result gives an
    // invalid QDate.
    const QString d = c.query(QStringLiteral("SELECT max(日付) FROM データ")).text(0);
    return QDate::fromString(d, QStringLiteral("yyyyMMdd"));
}

QString dayText(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

store::Session& session() {
    static store::Session s;
    return s;
}

} // namespace bench
