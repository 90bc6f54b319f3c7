/*
 * Checks store::normaliseAmount against a table of typed forms: an accepted form must give exactly
 * the stored text, and a refused one must give nothing. Accepted forms include full-width digits,
 * several dash characters used as minus, three-digit comma groups, one point and surrounding
 * blanks, with leading zeros and trailing fractional zeros dropped. Twelve integer digits are
 * accepted, thirteen are not.
 */
#include "store/Amount.h"
#include <gtest/gtest.h>

namespace {

// One typed form and the text it should be stored as.
struct Form {
    const char* typed;
    const char* stored; // nullptr: not a number
};

// What a Japanese keyboard produces, and what must still be refused.
const Form kForms[] = {
    {"1200", "1200"},
    {"１２００", "1200"},
    {"-1500", "-1500"},
    {"－１５００", "-1500"},
    {"ー１５００", "-1500"},
    {"ー1500", "-1500"},
    {"−1500", "-1500"},
    {"+300", "300"},
    {"1,200", "1200"},
    {"１，２００", "1200"},
    {"1,234,567", "1234567"},
    {"-1,500", "-1500"},
    {"12.5", "12.5"},
    {"12.50", "12.5"},
    {"１２．５", "12.5"},
    {"1,200.50", "1200.5"},
    {"0012", "12"},
    {" 007 ", "7"},
    {"-0", "0"},
    {".5", "0.5"},
    {"7.", "7"},
    {" 50　", "50"},
    {"999999999999", "999999999999"},
    {"", nullptr},
    {" ", nullptr},
    {"abc", nullptr},
    {"12a", nullptr},
    {"1,20", nullptr},
    {"12,00", nullptr},
    {"1,2000", nullptr},
    {"12,0000", nullptr},
    {"1200,000", nullptr},
    {",200", nullptr},
    {"1,200,00", nullptr},
    {"1.2.3", nullptr},
    {"1.2,5", nullptr},
    {"1e3", nullptr},
    {"¥100", nullptr},
    {"￥１００", nullptr},
    {"1 200", nullptr},
    {"--5", nullptr},
    {"--1", nullptr},
    {"1200-", nullptr},
    {"-", nullptr},
    {".", nullptr},
    {"1234567890123", nullptr},
    {"1000000000000", nullptr},
};

TEST(AmountForms, TypedFormsNormaliseOrAreRefused) {
    for (const Form& f : kForms) {
        const auto got = store::normaliseAmount(QString::fromUtf8(f.typed));
        if (f.stored) {
            ASSERT_TRUE(got.has_value()) << f.typed;
            EXPECT_EQ(got->toStdString(), f.stored) << f.typed;
        } else {
            // When a form is wrongly accepted, the text it produced is printed after the arrow.
            EXPECT_FALSE(got.has_value()) << f.typed << " -> " << got.value_or(QString()).toStdString();
        }
    }
}

} // namespace
