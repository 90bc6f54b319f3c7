#pragma once
#include <QDateTime>
#include <QString>
#include "store/Result.h"
#include <optional>

namespace db { class Connection; }

// The ledger's password at start-up. The flag in 個人情報 is "000" normally;
// a right password sets it to "999" so that the main window built next lets
// the user in without asking again, and every main window's load sets it
// back to "000".
//
// Wrong passwords in a row are counted in the ledger (table 認証失敗, made
// at the first one), so that the wait they cause outlasts a restart. A
// ledger that cannot be written counts them for the connection only.
namespace store {

// Whether the main window must wait behind the sign-in window: a password
// is set and the flag is "000". Throws db::DbError.
bool signInNeeded(db::Connection& c);

// A main window has loaded: the next one asks again. Throws db::DbError.
void resetSignInFlag(db::Connection& c);

// The wait after the n-th wrong password in a row, in milliseconds: 1, 2,
// 4, 8, 16 and then 30 seconds; none before the first.
qint64 waitAfterWrong(qint64 wrongInARow);

// How much longer, in milliseconds, the sign-in must wait before it takes
// a password (0: it takes one now). A clock set back never makes it longer
// than the wait itself. Throws db::DbError.
qint64 signInWait(db::Connection& c, const QDateTime& now);

// "あと5秒お待ちください。", the seconds rounded up.
QString signInWaitText(qint64 ms);

// A sign-in in three steps, so that the slow check can run away from the
// window's thread: begin and finish read and write the ledger, check only
// computes.
struct SignInTry {
    QString stored;
    QString typed;
};
struct SignInCheck {
    bool right = false;
    // The hash that replaces an old digest the password matched.
    std::optional<QString> newForm;
};
// Refused when the box is empty or the wait is not over.
Result<SignInTry> beginSignIn(db::Connection& c, const QString& typed, const QDateTime& now);
// Any thread; about a quarter of a second, twice that for an old digest.
SignInCheck checkSignIn(const SignInTry& t);
// Records the outcome. A right password, in one transaction: an old digest
// replaced by its hash, the flag "999" and the count of wrong passwords
// cleared (on a read-only ledger the program remembers the sign-in instead,
// for the next main window). A wrong one is counted and refused; an engine
// failure leaves the flag down.
Result<void> finishSignIn(db::Connection& c, const SignInTry& t, const SignInCheck& check, const QDateTime& now);

// The three steps at once, on the calling thread.
Result<void> signIn(db::Connection& c, const QString& typed, const QDateTime& now);

} // namespace store
