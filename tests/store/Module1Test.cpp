/*
 * Checks the text helpers and parameter access that Module1 offers as statics: comma grouping and
 * removal, a digest of text read as code page 932, reading and writing named rows of the パラメータ
 * table, and number-to-text. The ParamTest cases run on LedgerTest's temporary ledger and read
 * results back through its param and count helpers. writeParameters is checked to write every pair
 * or none of them.
 */
#include "store/Module1.h"
#include "platform/db/DbError.h"
#include "tests/support/TempLedger.h"
#include <gtest/gtest.h>

namespace {

// The sign is not a digit, so "-100" has three digits and gets no comma while "-1000" gets one;
// the empty text stays empty and the largest qint64 is grouped in full.
TEST(Module1, Commaset) {
    const std::pair<const char*, const char*> cases[] = {
        {"1234567", "1,234,567"}, {"-123456", "-123,456"}, {"-12345", "-12,345"}, {"123", "123"},
        {"-1", "-1"}, {"", ""}, {"1000", "1,000"}, {"-100", "-100"}, {"-1000", "-1,000"},
        {"9223372036854775807", "9,223,372,036,854,775,807"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(Module1::commaset(in), QString(out)) << in;
}

TEST(Module1, Commadel) {
    EXPECT_EQ(Module1::commadel("1,234,567"), "1234567");
    EXPECT_EQ(Module1::commadel(","), "");
    EXPECT_EQ(Module1::commadel(",,a,,b,"), "ab");
    EXPECT_EQ(Module1::commadel("食費"), "食費");
}

TEST(Module1, PasscodeDigestsByCodePage932) {
    // The digest doubles the running value and adds each code: for "abc", (97 * 2 + 98) * 2 + 99 =
    // 683.
    EXPECT_EQ(Module1::passcode("abc"), QString("683"));
    // あ is 0x82A0, read as a signed 16-bit code: -32096.
    EXPECT_EQ(Module1::passcode("あ"), QString::number(-32096 % Module1::kDigestModulus));
    EXPECT_EQ(Module1::passcode("   "), QString::number((32 * 2 + 32) * 2 + 32));
    // 23 single-byte characters always fit; long double-byte texts do not.
    EXPECT_TRUE(Module1::passcode(QString(23, QChar('z'))).has_value());
    // Each character at least doubles the running value, so 40 characters, double- or single-byte,
    // give no value.
    EXPECT_FALSE(Module1::passcode(QString(40, QChar(u'あ'))).has_value());
    EXPECT_FALSE(Module1::passcode(QString(40, QChar('z'))).has_value());
}

class ParamTest : public LedgerTest {};

TEST_F(ParamTest, ParamreadReturnsStoredNumberOrZero) {
    // Only numbers from 0 to 2147483647 come back as stored, fractions included; negative,
    // non-numeric, exponent and larger values read as "0", like a missing key.
    const std::pair<const char*, const char*> cases[] = {
        {"1234", "1234"}, {"1234.5", "1234.5"}, {"0", "0"}, {"abc", "0"}, {"-15", "0"}, {"", "0"},
        {"1e20", "0"}, {"2147483648", "0"}, {"2147483647", "2147483647"}};
    for (const auto& [stored, expected] : cases) {
        db().execute("UPDATE パラメータ SET 値 = ? WHERE パラメータ = '帳簿位置x'", {QString(stored)});
        EXPECT_EQ(Module1::paramread("帳簿位置x"), QString(expected)) << stored;
    }
    EXPECT_EQ(Module1::paramread("存在しないキー"), "0");
}

TEST_F(ParamTest, ParamwriteUpdatesOnlyItsKey) {
    Module1::paramwrite("4321", "帳簿位置y");
    EXPECT_EQ(param("帳簿位置y"), "4321");
    EXPECT_EQ(param("帳簿位置x"), "1500");
    Module1::paramwrite("1", "存在しないキー");
    EXPECT_EQ(count("パラメータ"), 10);
}

TEST_F(ParamTest, WriteParametersStoresAllOrNothing) {
    Module1::writeParameters({{"帳簿位置x", "11"}, {"帳簿位置y", "22"}});
    EXPECT_EQ(param("帳簿位置x"), "11");
    EXPECT_EQ(param("帳簿位置y"), "22");

    refuseWrites("パラメータ", "UPDATE", "NEW.値 = '99'");
    EXPECT_THROW(Module1::writeParameters({{"帳簿位置x", "33"}, {"帳簿位置y", "99"}}), db::DbError);
    EXPECT_EQ(param("帳簿位置x"), "11");
    EXPECT_EQ(param("帳簿位置y"), "22");
}

TEST(Module1, DecimalText) {
    EXPECT_EQ(Module1::decimalText(1234), "1234");
    EXPECT_EQ(Module1::decimalText(1234.5), "1234.5");
    EXPECT_EQ(Module1::decimalText(-15), "-15");
}

} // namespace
