#pragma once
#include <QString>
#include <memory>
#include <optional>
#include <utility>

namespace db { class Connection; }

// The shared connection and the small routines every window uses.
namespace Module1 {

// The one open ledger; every window issues its statements through it.
db::Connection& db();
bool hasDb();
void setDb(std::shared_ptr<db::Connection> c);
// Counts the ledgers set: a result about the ledger of an earlier count (a
// check that ran while a restore replaced it) is about a file gone.
quint64 dbGeneration();

// Whether a stored text reads as a decimal number (blanks around it allowed);
// its value goes to *value.
bool readsAsNumber(const QString& s, double* value);

// The stored value of a window parameter, or "0" when it has no row, is not
// a number, or is negative or beyond the int range.
QString paramread(const QString& key);
void paramwrite(const QString& value, const QString& key);
// Several parameters (key, value) in one transaction: a window's position
// is saved whole or not at all; on a read-only ledger, not at all, silently.
void writeParameters(std::initializer_list<std::pair<QString, QString>> keyValues);

// "1234567" -> "1,234,567"; "-123456" -> "-123,456".
QString commaset(const QString& amount);
// Removes every comma.
QString commadel(const QString& text);

// The modulus of the old password digest; stored digests depend on it.
constexpr int kDigestModulus = 32749;
// The old digest of a non-empty password, which ledgers written before the
// hash still hold (store/PasswordHash checks it and replaces it), or nothing
// when the text is so long that the 32-bit accumulator would overflow: such
// a password can never have been stored as a digest.
std::optional<QString> passcode(const QString& password);

// A number as the shortest decimal text (1234, 1234.5).
QString decimalText(double v);

} // namespace Module1
