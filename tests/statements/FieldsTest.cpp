/*
 * Table-driven tests of the statement field readers. readDate sorts text into a valid date, an
 * invalid date, an empty field or text that is not a date. readAmount turns money text into a
 * plain signed decimal, or into nothing. storedText trims the text, widens half-width katakana,
 * and cuts it to kTextLimit.
 */
#include "statements/Fields.h"
#include <gtest/gtest.h>

namespace {

using Kind = statements::DateField::Kind;

TEST(StatementFields, Dates) {
    struct Case { const char* text; Kind kind; const char* date; };
    // Western and Japanese-era forms are accepted, and trailing times or weekdays are ignored. R8
    // gives 2026, 令和元年 gives 2019 and H31 gives 2019, while 2026/02/30 is a date in form only and
    // reads as Invalid.
    const Case cases[] = {
        {"2026/11/05", Kind::Valid, "20261105"},
        {"2026/1/5", Kind::Valid, "20260105"},
        {"2026-11-05", Kind::Valid, "20261105"},
        {"20261105", Kind::Valid, "20261105"},
        {"2026年11月5日", Kind::Valid, "20261105"},
        {"2026.11.05", Kind::Valid, "20261105"},
        {"２０２６／１１／０５", Kind::Valid, "20261105"},
        {"2026/11/05 13:45", Kind::Valid, "20261105"},
        {"2026/11/05(木)", Kind::Valid, "20261105"},
        {"R8.11.05", Kind::Valid, "20261105"},
        {"R08/11/05", Kind::Valid, "20261105"},
        {"令和8年11月5日", Kind::Valid, "20261105"},
        {"令和元年5月1日", Kind::Valid, "20190501"},
        {"H31.04.30", Kind::Valid, "20190430"},
        {"平成30年1月2日", Kind::Valid, "20180102"},
        {"2026/02/30", Kind::Invalid, nullptr},
        {"R8.13.01", Kind::Invalid, nullptr},
        {"", Kind::Empty, nullptr},
        {"ご利用合計", Kind::NotADate, nullptr},
        {"1234", Kind::NotADate, nullptr},
    };
    for (const Case& c : cases) {
        const statements::DateField d = statements::readDate(QString::fromUtf8(c.text));
        EXPECT_EQ(d.kind, c.kind) << c.text;
        // A date is compared only where one is expected; for the other kinds the date value is not
        // checked.
        if (c.date) {
            EXPECT_EQ(d.date.toString(QStringLiteral("yyyyMMdd")), QString::fromUtf8(c.date)) << c.text;
        }
    }
}

TEST(StatementFields, Amounts) {
    struct Case { const char* text; const char* amount; };
    // Yen signs, a 円 suffix, full-width digits and commas are dropped. ▲, △, a leading minus or
    // parentheses make the amount negative. A two-digit comma group such as 1,23, or a date, is
    // refused.
    const Case cases[] = {
        {"1234", "1234"},      {"1,234", "1234"},     {"￥1,234", "1234"},   {"¥1,234", "1234"},
        {"1,234円", "1234"},   {"１，２３４", "1234"}, {"-1,234", "-1234"},   {"▲1,234", "-1234"},
        {"△500", "-500"},      {"+20,000", "20000"},  {"(1,234)", "-1234"},  {"-￥1,234", "-1234"},
        {"12.50", "12.5"},     {" 300 ", "300"},      {"abc", nullptr},      {"", nullptr},
        {"2026/11/05", nullptr}, {"1,23", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<QString> a = statements::readAmount(QString::fromUtf8(c.text));
        if (c.amount) {
            ASSERT_TRUE(a.has_value()) << c.text;
            EXPECT_EQ(*a, QString::fromUtf8(c.amount)) << c.text;
        } else {
            EXPECT_FALSE(a.has_value()) << c.text;
        }
    }
}

TEST(StatementFields, TextsAreStoredAsTyped) {
    // Half-width katakana with voiced marks, and half-width brackets, become their full-width
    // forms.
    EXPECT_EQ(statements::storedText(QStringLiteral("ｶﾞｽﾀﾞｲ ﾄｳｷｮｳｶﾞｽ")), QStringLiteral("ガスダイ トウキョウガス"));
    EXPECT_EQ(statements::storedText(QStringLiteral("ﾊﾟﾝ ｢ｺﾝﾋﾞﾆ｣")), QStringLiteral("パン 「コンビニ」"));
    // Other compatibility characters stay: they are what the statement says.
    EXPECT_EQ(statements::storedText(QStringLiteral("  ①㈱髙橋ＡＢＣ　")), QStringLiteral("①㈱髙橋ＡＢＣ"));
    // 80 characters are cut down to kTextLimit.
    EXPECT_EQ(statements::storedText(QString(80, QChar(u'あ'))).size(), statements::kTextLimit);
}

} // namespace
