#include "store/Amount.h"
#include "store/Cp932.h"
#include <QVariant>
#include <gtest/gtest.h>

namespace {

TEST(Amount, AcceptsWhatAJapaneseKeyboardTypes) {
    const std::pair<const char*, const char*> good[] = {
        {"1200", "1200"}, {"１２００", "1200"}, {"1,200", "1200"}, {"１，２００", "1200"},
        {"-1500", "-1500"}, {"－１５００", "-1500"}, {"ー1500", "-1500"}, {"+12", "12"},
        {"12.50", "12.5"}, {"１２．５", "12.5"}, {" 007 ", "7"}, {".5", "0.5"}, {"-0", "0"},
        {"1,234,567", "1234567"}, {"999999999999", "999999999999"}};
    for (const auto& [in, out] : good) {
        const auto got = store::normaliseAmount(QString::fromUtf8(in));
        ASSERT_TRUE(got.has_value()) << in;
        EXPECT_EQ(*got, QString(out)) << in;
    }
    const char* bad[] = {"", "abc", "12a", "1,20", "12,0000", ",120", "1.2.3", "--1", "¥100", "1e3",
                         "-", ".", "1000000000000"};
    for (const char* in : bad) EXPECT_FALSE(store::normaliseAmount(QString::fromUtf8(in)).has_value()) << in;
}

TEST(Amount, WholeAmountRoundsStoredValues) {
    EXPECT_EQ(store::wholeAmount(QVariant(qlonglong(-1234))), -1234);
    EXPECT_EQ(store::wholeAmount(QVariant(2.5)), 3);
    EXPECT_EQ(store::wholeAmount(QVariant()), 0);
    EXPECT_EQ(store::wholeAmount(QVariant(QString("abc"))), 0);
}

TEST(Cp932, EncodesJapaneseAndCountsWhatItCannot) {
    int replaced = -1;
    EXPECT_EQ(store::toCp932("あA", &replaced), QByteArray("\x82\xA0" "A"));
    EXPECT_EQ(replaced, 0);
    // Characters a plain Shift_JIS table lacks, but code page 932 holds.
    const QString ms = QString::fromUtf8("①髙﨑～");
    EXPECT_EQ(store::fromCp932(store::toCp932(ms, &replaced)), ms);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(store::toCp932(QString::fromUtf8("a😀b𠮷"), &replaced), QByteArray("a?b?"));
    EXPECT_EQ(replaced, 2);
}

// Start-up asks iconv whether it has the code page; a name it lacks answers no.
TEST(Cp932, AvailabilityComesFromIconv) {
    EXPECT_TRUE(store::cp932Available());
    EXPECT_TRUE(store::iconvConverts("CP932", "UTF-8"));
    EXPECT_FALSE(store::iconvConverts("NO-SUCH-CODE-PAGE", "UTF-8"));
}

} // namespace
