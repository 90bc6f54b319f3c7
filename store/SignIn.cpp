/*
 * Decides whether start-up must ask for the password, and runs a sign-in as begin, check and
 * finish so the slow hash comparison can run off the window's thread. Wrong tries are counted in
 * 認証失敗, in the ledger's main schema or, when that write fails as read-only, in temp. The wait
 * before the next try is the larger of the two counts' waits. A right password sets the flag
 * '999', or on a read-only ledger sets g_signedInUnrecorded, which signInNeeded consumes once.
 */
#include "store/SignIn.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "store/PasswordHash.h"
#include "store/Sql.h"
#include <algorithm>

namespace store {

namespace {
// A read-only ledger cannot record a right password; this run remembers it
// for the one main window that follows, as the "999" flag would.
bool g_signedInUnrecorded = false;

const QString kWrong = QStringLiteral("パスワードが誤っています。");

// Where wrong passwords are counted: the ledger, or the connection alone
// when the ledger cannot be written.
enum class Place { Ledger, Connection };
QString in(const QString& sql, Place place) {
    // The schema comes only from Place, never from input; main is the ledger file, and temp lasts
    // as long as the connection.
    return sql.arg(place == Place::Ledger ? QLatin1String("main") : QLatin1String("temp"));
}

bool hasFailures(db::Connection& c, Place place) {
    return c.query(in(sql::kFailuresTableExists, place)).field(0).toLongLong() > 0;
}

qint64 waitIn(db::Connection& c, Place place, qint64 nowMs) {
    if (!hasFailures(c, place)) return 0;
    const db::Recordset rs = c.query(in(sql::kSelectFailures, place));
    if (rs.eof()) return 0;
    const qint64 wait = waitAfterWrong(rs.field(0).toLongLong());
    // Last wrong time plus the count's wait, minus now, is clamped to 0..wait. After 3 wrong tries
    // (wait 4,000) at 10,000 ms, now 11,500 gives 2,500; a clock set before 10,000 gives at most
    // 4,000.
    return std::clamp(rs.field(1).toLongLong() + wait - nowMs, qint64(0), wait);
}

void countWrong(db::Connection& c, Place place, qint64 nowMs) {
    db::Transaction t(c);
    c.execute(in(sql::kCreateFailures, place));
    // The UPDATE reports 0 rows changed when the table is empty, so the first wrong try inserts a
    // row with count 1.
    if (c.execute(in(sql::kCountFailure, place), {nowMs}) == 0) c.execute(in(sql::kInsertFailure, place), {nowMs});
    t.commit();
}

void recordWrong(db::Connection& c, qint64 nowMs) {
    try {
        countWrong(c, Place::Ledger, nowMs);
    } catch (const db::DbError& e) {
        // Only a read-only failure falls back to the connection's count; any other engine error
        // propagates.
        if (!e.isReadOnly()) throw;
        countWrong(c, Place::Connection, nowMs);
    }
}

void clearFailures(db::Connection& c, Place place) {
    if (hasFailures(c, place)) c.execute(in(sql::kClearFailures, place));
}

} // namespace

bool signInNeeded(db::Connection& c) {
    if (g_signedInUnrecorded) {
        // The remembered sign-in lets one call through, then clears itself.
        g_signedInUnrecorded = false;
        return false;
    }
    const db::Recordset auth = c.query(sql::kSelectAuthFlag);
    // "A" is the column's value in a ledger without a password.
    return !auth.eof() && auth.text(0) != QLatin1String("A") && auth.text(1) == QLatin1String("000");
}

void resetSignInFlag(db::Connection& c) { c.execute(sql::kAskPasswordAtNextStart); }

qint64 waitAfterWrong(qint64 wrongInARow) {
    if (wrongInARow <= 0) return 0;
    if (wrongInARow > 5) return 30'000;
    // 1,000 doubles with each earlier wrong try: 1 gives 1,000, 3 gives 4,000, 5 gives 16,000;
    // from the sixth on, 30,000.
    return 1000LL << (wrongInARow - 1);
}

qint64 signInWait(db::Connection& c, const QDateTime& now) {
    const qint64 nowMs = now.toMSecsSinceEpoch();
    return std::max(waitIn(c, Place::Ledger, nowMs), waitIn(c, Place::Connection, nowMs));
}

QString signInWaitText(qint64 ms) {
    // (ms + 999) / 1000 rounds up: 1 ms shows 1 second, 4,001 ms shows 5.
    return QStringLiteral("あと%1秒お待ちください。").arg((ms + 999) / 1000);
}

Result<SignInTry> beginSignIn(db::Connection& c, const QString& typed, const QDateTime& now) {
    // An empty box is refused before the ledger is read and is not counted as a wrong try.
    if (typed.isEmpty()) return refusal(QStringLiteral("パスワードが入力されていません。"));
    return attempt([&]() -> Result<SignInTry> {
        if (const qint64 wait = signInWait(c, now); wait > 0) return refusal(signInWaitText(wait));
        SignInTry t;
        t.typed = typed;
        const db::Recordset rs = c.query(sql::kSelectAuth);
        // Without a 個人情報 row, stored stays empty.
        if (!rs.eof()) t.stored = rs.text(0);
        return t;
    });
}

SignInCheck checkSignIn(const SignInTry& t) {
    SignInCheck check;
    check.right = password::matches(t.stored, t.typed);
    // If hashing fails, newForm stays empty and the old digest is kept.
    if (check.right && password::isOldDigest(t.stored)) check.newForm = password::hash(t.typed);
    return check;
}

Result<void> finishSignIn(db::Connection& c, const SignInTry& t, const SignInCheck& check, const QDateTime& now) {
    return attempt([&]() -> Result<void> {
        if (!check.right) {
            // Counted before the refusal, so the next beginSignIn sees the longer wait.
            recordWrong(c, now.toMSecsSinceEpoch());
            return refusal(kWrong);
        }
        try {
            db::Transaction tx(c);
            // Checked against what was stored when the try began; a password
            // changed meanwhile (by another copy of the program) decides anew.
            const db::Recordset rs = c.query(sql::kSelectAuth);
            // A password changed since beginSignIn is refused as wrong but is not counted.
            if (rs.eof() || rs.text(0) != t.stored) return refusal(kWrong);
            if (check.newForm) c.execute(sql::kSetAuth, {*check.newForm});
            c.execute(sql::kLetNextOpeningPass);
            clearFailures(c, Place::Ledger);
            tx.commit();
        } catch (const db::DbError& e) {
            if (!e.isReadOnly()) throw;
            // Only a read-only failure is remembered in memory; any other engine error leaves the
            // flag down and passes to attempt.
            g_signedInUnrecorded = true;
        }
        // The connection's count is cleared after every right password, whether or not the ledger
        // recorded it.
        clearFailures(c, Place::Connection);
        return {};
    });
}

Result<void> signIn(db::Connection& c, const QString& typed, const QDateTime& now) {
    const Result<SignInTry> t = beginSignIn(c, typed, now);
    if (!t) return t.failure();
    return finishSignIn(c, *t, checkSignIn(*t), now);
}

} // namespace store
