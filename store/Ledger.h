#pragma once
#include <QString>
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
// without having changed the file when it is not a usable ledger.
std::shared_ptr<db::Connection> openLedger(const QString& path);

// Throws LedgerError when an open file lacks a ledger's tables, columns or
// sign-in row; reads only.
void checkLedger(db::Connection& c);

// Creates a new ledger with its first content at path (which must not exist).
std::shared_ptr<db::Connection> createLedger(const QString& path);

// Creates an empty ledger (tables and indexes, no rows) at path.
std::shared_ptr<db::Connection> createEmptyLedger(const QString& path);

} // namespace store
