#include "store/SignIn.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "store/Module1.h"
#include "store/Sql.h"

namespace store {

namespace {
// A read-only ledger cannot record a right password; this run remembers it
// for the one main window that follows, as the "999" flag would.
bool g_signedInUnrecorded = false;
} // namespace

bool signInNeeded(db::Connection& c) {
    if (g_signedInUnrecorded) {
        g_signedInUnrecorded = false;
        return false;
    }
    const db::Recordset auth = c.query(sql::kSelectAuthFlag);
    // "A" is the digest column of a ledger without a password.
    return !auth.eof() && auth.text(0) != QLatin1String("A") && auth.text(1) == QLatin1String("000");
}

void resetSignInFlag(db::Connection& c) { c.execute(sql::kResetFlag); }

std::optional<QString> signIn(db::Connection& c, const QString& typed) {
    if (typed.isEmpty()) return QStringLiteral("パスワードが入力されていません。");
    // A password too long to digest cannot be the stored one.
    const std::optional<QString> digest = Module1::passcode(typed);
    const db::Recordset rs = c.query(sql::kSelectAuth);
    if (!digest || rs.eof() || rs.text(0) != *digest) return QStringLiteral("パスワードが誤っています。");
    try {
        c.execute(sql::kSetFlag999);
    } catch (const db::DbError& e) {
        if (!e.isReadOnly()) throw;
        g_signedInUnrecorded = true;
    }
    return std::nullopt;
}

} // namespace store
