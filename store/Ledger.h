#pragma once
#include "store/Summary.h"
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

namespace db { class Connection; }

namespace store {

enum class FileKind { Missing, Ledger, Jet, Other };

// What a file is, judged by its first bytes.
FileKind fileKind(const QString& path);

// A ledger that cannot be used, with the reason in Japanese.
class LedgerError : public std::runtime_error {
public:
    explicit LedgerError(const QString& reason);
    const QString& reason() const { return reason_; }

private:
    QString reason_;
};

// Opens an existing ledger after checking its tables; throws LedgerError
// without having changed the file when it is not a usable ledger. A ledger
// without the kept summary or the search index gets them, told through progress.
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

// Creates an empty ledger (tables and indexes, no rows) at path.
std::shared_ptr<db::Connection> createEmptyLedger(const QString& path);

} // namespace store
