#include "platform/db/DbError.h"
#include "store/Module1.h"
#include "store/SignIn.h"
#include "store/Sql.h"
#include "tests/support/TempLedger.h"

namespace {

class SignIn : public LedgerTest {
protected:
    void setAuth(const QString& auth, const QString& flag) {
        db().execute(QStringLiteral("UPDATE 個人情報 SET 認証 = ?, フラグ = ?"), {auth, flag});
    }
    QString flag() { return db().query(QStringLiteral("SELECT フラグ FROM 個人情報")).text(0); }
};

TEST_F(SignIn, NeededWhileAPasswordIsSetAndTheFlagIsDown) {
    const QString digest = *Module1::passcode(QStringLiteral("pw"));
    const struct { QString auth, flag; bool needed; } cases[] = {
        {digest, "000", true},
        {digest, "999", false},
        {"A", "000", false}, // no password set
    };
    for (const auto& c : cases) {
        setAuth(c.auth, c.flag);
        EXPECT_EQ(store::signInNeeded(db()), c.needed) << c.auth.toStdString() << " " << c.flag.toStdString();
    }
    db().execute(QStringLiteral("DELETE FROM 個人情報"));
    EXPECT_FALSE(store::signInNeeded(db()));
}

TEST_F(SignIn, ResetPutsTheFlagDown) {
    setAuth(*Module1::passcode(QStringLiteral("pw")), QStringLiteral("999"));
    store::resetSignInFlag(db());
    EXPECT_EQ(flag(), "000");
    EXPECT_TRUE(store::signInNeeded(db()));
}

TEST_F(SignIn, OnlyTheRightPasswordRaisesTheFlag) {
    setAuth(*Module1::passcode(QStringLiteral("himitsu")), QStringLiteral("000"));
    const QString missing = QStringLiteral("パスワードが入力されていません。");
    const QString wrong = QStringLiteral("パスワードが誤っています。");
    const struct { QString typed; std::optional<QString> fault; } cases[] = {
        {"", missing},
        {"   ", wrong},
        {"himitsx", wrong},
        {QString(40, QLatin1Char('z')), wrong}, // too long to digest
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store::signIn(db(), c.typed), c.fault) << c.typed.toStdString();
        EXPECT_EQ(flag(), "000");
    }
    EXPECT_EQ(store::signIn(db(), QStringLiteral("himitsu")), std::nullopt);
    EXPECT_EQ(flag(), "999");
}

TEST_F(SignIn, EngineFailureRaisesNoFlag) {
    setAuth(*Module1::passcode(QStringLiteral("himitsu")), QStringLiteral("000"));
    refuseWrites("個人情報", "UPDATE");
    EXPECT_THROW(store::signIn(db(), QStringLiteral("himitsu")), db::DbError);
    EXPECT_EQ(flag(), "000");
}

// A read-only ledger cannot record the right password; the next main window
// lets the user in all the same, once, as the flag would.
TEST_F(SignIn, AReadOnlyLedgerLetsTheUserInOnce) {
    setAuth(*Module1::passcode(QStringLiteral("himitsu")), QStringLiteral("000"));
    auto readOnly = db::Connection::open(ledgerPath(), db::Connection::Mode::ReadOnly);
    EXPECT_EQ(store::signIn(*readOnly, QStringLiteral("himitsu")), std::nullopt);
    EXPECT_EQ(flag(), "000");
    EXPECT_FALSE(store::signInNeeded(*readOnly));
    EXPECT_TRUE(store::signInNeeded(*readOnly));
    EXPECT_EQ(store::signIn(*readOnly, QStringLiteral("wrong")), QString("パスワードが誤っています。"));
    EXPECT_TRUE(store::signInNeeded(*readOnly));
}

} // namespace
