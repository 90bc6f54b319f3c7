#include "store/Amount.h"
#include "store/Cp932.h"
#include <QVariant>
#include <gtest/gtest.h>

namespace {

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
