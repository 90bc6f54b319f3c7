#pragma once
#include <QString>
#include <optional>

namespace db { class Connection; }

// The ledger's password at start-up. The flag in 個人情報 is "000" normally;
// a right password sets it to "999" so that the main window built next lets
// the user in without asking again, and every main window's load sets it
// back to "000".
namespace store {

// Whether the main window must wait behind the sign-in window: a password
// is set and the flag is "000". Throws db::DbError.
bool signInNeeded(db::Connection& c);

// A main window has loaded: the next one asks again. Throws db::DbError.
void resetSignInFlag(db::Connection& c);

// Checks the typed password against the stored digest and, when it is
// right, sets the flag "999" (on a read-only ledger the program remembers
// it instead, for the next main window). Returns the message for a missing or wrong
// password (nothing stored). Throws db::DbError when the engine fails.
std::optional<QString> signIn(db::Connection& c, const QString& typed);

} // namespace store
