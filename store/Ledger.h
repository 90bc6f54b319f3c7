#pragma once
#include "store/Summary.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>
#include "store/Result.h"

namespace db { class Connection; }

namespace store {

enum class FileKind { Missing, Ledger, Jet, Other };

// What a file is, judged by its first bytes.
FileKind fileKind(const QString& path);

// A ledger that cannot be used, with the reason in Japanese.
class LedgerError : public std::runtime_error {
public:
    // Content: the file itself is no usable ledger (damaged, cut short, not
    // a ledger at all), so a copy could take its place; otherwise it could
    // not be reached (in use, no permission, a disk error).
    enum class Kind { Content, Access };
    explicit LedgerError(const QString& reason, Kind kind = Kind::Access);
    const QString& reason() const { return reason_; }
    bool aboutContent() const { return kind_ == Kind::Content; }

private:
    QString reason_;
    Kind kind_;
};

// Opens an existing ledger after checking its header and tables; throws
// LedgerError without having changed the file when it is not a usable
// ledger. A write cut short is rolled back first (when the header is sound).
// A ledger without the kept summary or the search index gets them, told
// through progress.
std::shared_ptr<db::Connection> openLedger(const QString& path, const summary::Progress& progress = {});

// Throws LedgerError when an open file lacks a ledger's tables, columns or
// sign-in row; reads only.
void checkLedger(db::Connection& c);

// Creates a new ledger with its first content at path (which must not
// exist), in one step: the file appears complete or not at all. Throws
// LedgerError.
std::shared_ptr<db::Connection> createLedger(const QString& path);
// The same with other first content (the tests' way to fail half-way).
std::shared_ptr<db::Connection> createLedger(const QString& path, const std::function<void(db::Connection&)>& content);

// Gives the file at from the name to, in one step, and flushes the folder.
// Journals and logs left beside to belong to the content it names now, not
// to from's: they are removed first, so that no later opening rolls them into
// from's content. Fails with the reason the rename failed.
Result<void> placeLedgerFile(const QString& from, const QString& to);

// The side files the engine keeps beside a database file (its journal, its
// write-ahead log and that log's index).
QStringList sideFiles(const QString& path);

// A write beyond the process's file-size limit then fails as a full disk
// instead of ending the program. Called once at start-up.
void failWritesBeyondSizeLimit();

// Creates an empty ledger (tables and indexes, no rows) at path.
std::shared_ptr<db::Connection> createEmptyLedger(const QString& path);

} // namespace store
