/*
 * Checks the text helpers for amounts (grouping and ungrouping digits, decimal text), the digest
 * of old passwords read in code page 932, and the window-position values kept in the パラメータ table
 * of a fresh ledger. The last case checks that several values are written in one step that fails
 * as a whole.
 */
#include "store/Amount.h"
#include "store/PasswordHash.h"
#include "store/WindowParameters.h"
#include "platform/db/DbError.h"
#include "tests/support/TempLedger.h"
#include <gtest/gtest.h>

namespace {

TEST(AmountText, GroupsDigits) {
    // A leading minus stays outside the groups, so "-123456" becomes "-123,456" and not
    // "-,123,456". The largest qlonglong is grouped too.
    const std::pair<const char*, const char*> cases[] = {
        {"1234567", "1,234,567"}, {"-123456", "-123,456"}, {"-12345", "-12,345"}, {"123", "123"},
        {"-1", "-1"}, {"", ""}, {"1000", "1,000"}, {"-100", "-100"}, {"-1000", "-1,000"},
        {"9223372036854775807", "9,223,372,036,854,775,807"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(store::groupDigits(in), QString(out)) << in;
}

TEST(AmountText, UngroupsDigits) {
    EXPECT_EQ(store::ungroupDigits("1,234,567"), "1234567");
    EXPECT_EQ(store::ungroupDigits(","), "");
    // Every comma goes, wherever it stands, and every other character is kept as it is.
    EXPECT_EQ(store::ungroupDigits(",,a,,b,"), "ab");
    EXPECT_EQ(store::ungroupDigits("食費"), "食費");
}

// The expected values come from doubling the running sum before adding each code: "abc" gives
// (97·2 + 98)·2 + 99 = 683, and three spaces give (32·2 + 32)·2 + 32 = 224.
TEST(OldPasswordDigest, DigestsByCodePage932) {
    EXPECT_EQ(store::password::oldDigest("abc"), QString("683"));
    // あ is 0x82A0, read as a signed 16-bit code: -32096.
    EXPECT_EQ(store::password::oldDigest("あ"), QString::number(-32096 % store::password::kOldDigestModulus));
    EXPECT_EQ(store::password::oldDigest("   "), QString::number((32 * 2 + 32) * 2 + 32));
    // 23 single-byte characters always fit; long double-byte texts do not.
    EXPECT_TRUE(store::password::oldDigest(QString(23, QChar('z'))).has_value());
    // A text too long for the digest gives no value at all rather than a wrong one.
    EXPECT_FALSE(store::password::oldDigest(QString(40, QChar(u'あ'))).has_value());
    EXPECT_FALSE(store::password::oldDigest(QString(40, QChar('z'))).has_value());
}

class WindowParametersTest : public LedgerTest {};

TEST_F(WindowParametersTest, ReadReturnsStoredNumberOrZero) {
    // Anything but a non-negative number that fits in an int reads back as "0". A fraction is
    // kept, 2147483647 passes, and one more reads as "0".
    const std::pair<const char*, const char*> cases[] = {
        {"1234", "1234"}, {"1234.5", "1234.5"}, {"0", "0"}, {"abc", "0"}, {"-15", "0"}, {"", "0"},
        {"1e20", "0"}, {"2147483648", "0"}, {"2147483647", "2147483647"}};
    for (const auto& [stored, expected] : cases) {
        db().execute("UPDATE パラメータ SET 値 = ? WHERE パラメータ = '帳簿位置x'", {QString(stored)});
        EXPECT_EQ(store::windowParameter(db(), "帳簿位置x"), QString(expected)) << stored;
    }
    EXPECT_EQ(store::windowParameter(db(), "存在しないキー"), "0");
}

TEST_F(WindowParametersTest, SetUpdatesOnlyItsKey) {
    store::setWindowParameter(db(), "帳簿位置y", "4321");
    EXPECT_EQ(param("帳簿位置y"), "4321");
    // A fresh ledger starts 帳簿位置x at 1500, and it must not change.
    EXPECT_EQ(param("帳簿位置x"), "1500");
    store::setWindowParameter(db(), "存在しないキー", "1");
    // An unknown key adds no row, so the fresh ledger keeps its 10 parameters.
    EXPECT_EQ(count("パラメータ"), 10);
}

TEST_F(WindowParametersTest, SeveralAreStoredAllOrNothing) {
    store::setWindowParameters(db(), {{"帳簿位置x", "11"}, {"帳簿位置y", "22"}});
    EXPECT_EQ(param("帳簿位置x"), "11");
    EXPECT_EQ(param("帳簿位置y"), "22");

    // Only an update that writes '99' is refused. The second pair fails, so the first pair,
    // already written, must be undone with it.
    refuseWrites("パラメータ", "UPDATE", "NEW.値 = '99'");
    EXPECT_THROW(store::setWindowParameters(db(), {{"帳簿位置x", "33"}, {"帳簿位置y", "99"}}), db::DbError);
    EXPECT_EQ(param("帳簿位置x"), "11");
    EXPECT_EQ(param("帳簿位置y"), "22");
}

TEST(AmountText, DecimalText) {
    EXPECT_EQ(store::decimalText(1234), "1234");
    EXPECT_EQ(store::decimalText(1234.5), "1234.5");
    EXPECT_EQ(store::decimalText(-15), "-15");
}

} // namespace
