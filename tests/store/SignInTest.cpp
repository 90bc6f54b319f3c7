#include "platform/db/DbError.h"
#include "store/PasswordHash.h"
#include "store/SignIn.h"
#include "store/Sql.h"
#include "tests/support/CheapHash.h"
#include "tests/support/Outcome.h"
#include "tests/support/TempLedger.h"

namespace {

const QString kWrong = QStringLiteral("パスワードが誤っています。");

class SignIn : public LedgerTest {
protected:
    void setAuth(const QString& auth, const QString& flag = QStringLiteral("000")) {
        db().execute(QStringLiteral("UPDATE 個人情報 SET 認証 = ?, フラグ = ?"), {auth, flag});
    }
    QString auth() { return db().query(QStringLiteral("SELECT 認証 FROM 個人情報")).text(0); }
    QString flag() { return db().query(QStringLiteral("SELECT フラグ FROM 個人情報")).text(0); }
    // A try at `now`, then the clock moves past any wait it caused.
    std::optional<QString> tryPassword(const QString& typed) {
        const std::optional<QString> result = toldOf(store::signIn(db(), typed, now));
        now = now.addSecs(31);
        return result;
    }

    QDateTime now{QDate(2026, 3, 1), QTime(9, 0)};
};

TEST_F(SignIn, NeededWhileAPasswordIsSetAndTheFlagIsDown) {
    const QString stored = cheapHash(QStringLiteral("pw"));
    const struct { QString auth, flag; bool needed; } cases[] = {
        {stored, "000", true},
        {stored, "999", false},
        {*store::password::oldDigest("pw"), "000", true}, // an old digest
        {"A", "000", false},                      // no password set
    };
    for (const auto& c : cases) {
        setAuth(c.auth, c.flag);
        EXPECT_EQ(store::signInNeeded(db()), c.needed) << c.auth.toStdString() << " " << c.flag.toStdString();
    }
    db().execute(QStringLiteral("DELETE FROM 個人情報"));
    EXPECT_FALSE(store::signInNeeded(db()));
}

TEST_F(SignIn, ResetPutsTheFlagDown) {
    setAuth(cheapHash(QStringLiteral("pw")), QStringLiteral("999"));
    store::resetSignInFlag(db());
    EXPECT_EQ(flag(), "000");
    EXPECT_TRUE(store::signInNeeded(db()));
}

// Both stored forms: a hash, and the old digest of a ledger written before.
TEST_F(SignIn, OnlyTheRightPasswordRaisesTheFlag) {
    const QString longPassword = QString(500, QChar(u'鍵')) + QStringLiteral("x");
    for (const QString& right : {QStringLiteral("himitsu"), longPassword}) {
        const QString hashed = cheapHash(right);
        const struct { QString stored, typed; std::optional<QString> fault; } cases[] = {
            {hashed, "", QStringLiteral("パスワードが入力されていません。")},
            {hashed, "   ", kWrong},
            {hashed, right.chopped(1) + "X", kWrong},
            {hashed, right + " ", kWrong},
            {hashed, QString(40, QLatin1Char('z')), kWrong},
            // The stored text is never compared with what is typed.
            {hashed, hashed, kWrong},
            {hashed, right, std::nullopt},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed.left(20).toStdString());
            setAuth(c.stored);
            EXPECT_EQ(tryPassword(c.typed), c.fault);
            EXPECT_EQ(flag(), c.fault ? "000" : "999");
            EXPECT_EQ(auth(), c.stored);
        }
    }
}

// The old digest has few values: a wrong password is refused whichever side
// of the stored digest its own digest lies, as text and as a number.
TEST_F(SignIn, AnOldDigestRefusesWrongPasswordsOnBothSides) {
    const QString stored = *store::password::oldDigest("himitsu");
    setAuth(stored);
    const struct { const char* typed; bool textBelow, numberBelow; } cases[] = {
        {"himitsx", false, false},
        {"himitsa", true, true},
        {"himits", false, true},
        {"あいう", true, true}, // a negative digest
    };
    for (const auto& c : cases) {
        const QString digest = *store::password::oldDigest(QString::fromUtf8(c.typed));
        SCOPED_TRACE(std::string(c.typed) + " " + digest.toStdString() + " vs " + stored.toStdString());
        ASSERT_EQ(digest < stored, c.textBelow);
        ASSERT_EQ(digest.toInt() < stored.toInt(), c.numberBelow);
        EXPECT_FALSE(store::password::matches(stored, QString::fromUtf8(c.typed)));
        EXPECT_EQ(tryPassword(QString::fromUtf8(c.typed)), kWrong);
        EXPECT_EQ(flag(), "000");
    }
    // Too long for the old digest: it could never have been stored as one.
    EXPECT_EQ(tryPassword(QString(40, QLatin1Char('z'))), kWrong);
    EXPECT_EQ(auth(), stored);
}

TEST_F(SignIn, AnOldDigestSignsInOnceAndIsReplacedByAHash) {
    setAuth(*store::password::oldDigest("himitsu"));
    ASSERT_EQ(tryPassword("nope"), kWrong);
    ASSERT_EQ(tryPassword("himitsu"), std::nullopt);
    EXPECT_EQ(flag(), "999");
    const QString upgraded = auth();
    // The program's own limits, a fresh salt: the stored text tells nothing.
    EXPECT_TRUE(upgraded.startsWith("$argon2id$v=19$m=65536,t=8,p=1$")) << upgraded.toStdString();
    EXPECT_EQ(store::signInWait(db(), now), 0); // the wrong one is forgotten
    // The hash takes the same password; signing in again leaves it as it is.
    store::resetSignInFlag(db());
    ASSERT_EQ(tryPassword("himitsu"), std::nullopt);
    EXPECT_EQ(auth(), upgraded);
}

TEST_F(SignIn, TheUpgradeLandsWithTheFlagOrNotAtAll) {
    const QString old = *store::password::oldDigest("himitsu");
    setAuth(old);
    refuseWrites("個人情報", "UPDATE", "NEW.フラグ = '999'");
    EXPECT_TRUE(engineFailed(store::signIn(db(), QStringLiteral("himitsu"), now)));
    EXPECT_EQ(auth(), old);
    EXPECT_EQ(flag(), "000");
}

TEST_F(SignIn, EngineFailureRaisesNoFlag) {
    setAuth(cheapHash(QStringLiteral("himitsu")));
    refuseWrites("個人情報", "UPDATE");
    EXPECT_TRUE(engineFailed(store::signIn(db(), QStringLiteral("himitsu"), now)));
    EXPECT_EQ(flag(), "000");
}

TEST_F(SignIn, NewHashesUseTheProgramsLimitsAndAFreshSalt) {
    const QString a = *store::password::hash("kakeibo2026");
    const QString b = *store::password::hash("kakeibo2026");
    EXPECT_TRUE(a.startsWith("$argon2id$v=19$m=65536,t=8,p=1$")) << a.toStdString();
    EXPECT_NE(a, b);
    EXPECT_TRUE(store::password::matches(a, "kakeibo2026"));
}

// A stored value that asks for far more work than the program's own limits
// (damaged, or written by hand) is refused at once, not computed for minutes.
TEST_F(SignIn, AHashBeyondTheProgramsLimitsIsRefused) {
    const QString cheap = cheapHash("himitsu");
    ASSERT_TRUE(cheap.startsWith("$argon2id$v=19$m=8,t=1,p=1$"));
    EXPECT_TRUE(store::password::matches(cheap, "himitsu"));
    for (const char* limits : {"m=65536,t=4096,p=1", "m=4194304,t=1,p=1", "m=8,t=1,p=2"}) {
        QString greedy = cheap;
        greedy.replace("m=8,t=1,p=1", limits);
        EXPECT_FALSE(store::password::matches(greedy, "himitsu")) << limits;
    }
    EXPECT_FALSE(store::password::matches(QString(cheap).replace("argon2id", "argon2i"), "himitsu"));
}

// Each wrong password in a row doubles the wait up to 30 s; a try during the
// wait is not taken (not even the right password) and not counted.
TEST_F(SignIn, TheWaitGrowsAndOutlastsARestart) {
    setAuth(cheapHash(QStringLiteral("himitsu")));
    EXPECT_EQ(store::signInWait(db(), now), 0);
    QDateTime last;
    for (const qint64 expected : {1000, 2000, 4000, 8000, 16000, 30000, 30000}) {
        ASSERT_EQ(toldOf(store::signIn(db(), QStringLiteral("wrong"), now)), kWrong);
        last = now;
        EXPECT_EQ(store::signInWait(db(), now), expected);
        // Half-way through: refused, with the seconds left.
        const QDateTime halfway = now.addMSecs(expected / 2);
        EXPECT_EQ(toldOf(store::signIn(db(), QStringLiteral("himitsu"), halfway)), store::signInWaitText(expected / 2));
        EXPECT_EQ(flag(), "000");
        EXPECT_EQ(store::signInWait(db(), halfway), expected - expected / 2);
        now = now.addMSecs(expected);
        EXPECT_EQ(store::signInWait(db(), now), 0);
    }
    // A restart: the next opening of the ledger still waits.
    auto reopened = db::Connection::open(ledgerPath());
    EXPECT_EQ(store::signInWait(*reopened, last.addSecs(10)), 20000);
    // A clock set back does not make it longer.
    EXPECT_EQ(store::signInWait(*reopened, last.addDays(-1)), 30000);
    EXPECT_EQ(toldOf(store::signIn(*reopened, QStringLiteral("himitsu"), last.addSecs(30))), std::nullopt);
    EXPECT_EQ(store::signInWait(db(), last.addSecs(30)), 0);
    // Counting starts afresh.
    EXPECT_EQ(toldOf(store::signIn(db(), QStringLiteral("wrong"), last.addSecs(60))), kWrong);
    EXPECT_EQ(store::signInWait(db(), last.addSecs(60)), 1000);
}

TEST_F(SignIn, TheWaitTextRoundsUp) {
    EXPECT_EQ(store::signInWaitText(30000), "あと30秒お待ちください。");
    EXPECT_EQ(store::signInWaitText(1), "あと1秒お待ちください。");
    EXPECT_EQ(store::signInWaitText(1999), "あと2秒お待ちください。");
}

// A read-only ledger cannot record the right password; the next main window
// lets the user in all the same, once, as the flag would. Wrong passwords
// make it wait as long as this opening of the ledger lasts.
TEST_F(SignIn, AReadOnlyLedgerLetsTheUserInOnceAndWaitsWhileOpen) {
    setAuth(cheapHash(QStringLiteral("himitsu")));
    auto readOnly = db::Connection::open(ledgerPath(), db::Connection::Mode::ReadOnly);
    EXPECT_EQ(toldOf(store::signIn(*readOnly, QStringLiteral("wrong"), now)), kWrong);
    EXPECT_EQ(toldOf(store::signIn(*readOnly, QStringLiteral("wrong"), now.addSecs(1))), kWrong);
    EXPECT_EQ(store::signInWait(*readOnly, now.addSecs(1)), 2000);
    EXPECT_EQ(store::signInWait(db(), now.addSecs(1)), 0); // nothing written into the file
    EXPECT_EQ(count("sqlite_master WHERE name = '認証失敗'"), 0);
    EXPECT_EQ(db::Connection::open(ledgerPath(), db::Connection::Mode::ReadOnly)->query(
                  QStringLiteral("SELECT count(*) FROM sqlite_temp_master")).field(0).toLongLong(), 0);

    EXPECT_EQ(toldOf(store::signIn(*readOnly, QStringLiteral("himitsu"), now.addSecs(3))), std::nullopt);
    EXPECT_EQ(flag(), "000");
    EXPECT_EQ(store::signInWait(*readOnly, now.addSecs(3)), 0);
    EXPECT_FALSE(store::signInNeeded(*readOnly));
    EXPECT_TRUE(store::signInNeeded(*readOnly));
}

} // namespace
