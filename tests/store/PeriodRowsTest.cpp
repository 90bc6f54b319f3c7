// The list's entries read on from a place, as a page is read again.
#include "store/PeriodRows.h"
#include "store/Sql.h"
#include "tests/support/TempLedger.h"

namespace {

class PeriodRowsTest : public LedgerTest {
protected:
    // Entries go in out of date order, so lists must sort by date and then by insertion: a before
    // b on 2024-03-01, then c, d, e on 2024-03-02. The April and other-tab entries fall outside
    // every list read here.
    void SetUp() override {
        LedgerTest::SetUp();
        clearBooks();
        addTab("家計");
        // Stored out of date order; three on one day, one with a fraction.
        addEntry("20240302", "家計", "食費", "c", 300);
        addEntry("20240301", "家計", "日用品", "a", 100);
        addEntry("20240302", "家計", "日用品", "d", 400);
        addEntry("20240301", "家計", "食費", "b", 200);
        addEntry("20240302", "家計", "食費", "e", 12.5);
        addEntry("20240401", "家計", "食費", "after", 9);
        addEntry("20240302", "旅行", "食費", "another tab", 7);
    }
    static QStringList purposes(store::PeriodRows& rows) {
        QStringList out;
        while (rows.next()) out << QString::fromUtf8(rows.purpose().data(), qsizetype(rows.purpose().size()));
        return out;
    }
    std::vector<store::EntryPlace> places() {
        std::vector<store::EntryPlace> out;
        auto rows = store::periodRows(db(), "家計", {}, "20240301", "20240331");
        while (rows->next()) out.push_back(rows->place());
        return out;
    }
};

TEST_F(PeriodRowsTest, FromAnyPlaceOnInTheListsOrder) {
    auto all = store::periodRows(db(), "家計", {}, "20240301", "20240331");
    const QStringList listed = purposes(*all);
    ASSERT_EQ(listed, QStringList({"a", "b", "c", "d", "e"}));
    const std::vector<store::EntryPlace> at = places();
    for (size_t i = 0; i < at.size(); ++i) {
        auto from = store::periodRowsFrom(db(), "家計", {}, at[i], "20240331");
        // Starting at the i-th place returns that entry and every later one.
        EXPECT_EQ(purposes(*from), listed.mid(qsizetype(i))) << "from entry " << i;
    }
    auto ofCategory = store::periodRowsFrom(db(), "家計", "食費", at[2], "20240331");
    // From c's place with category 食費, b lies behind and d has another category, leaving c and e.
    EXPECT_EQ(purposes(*ofCategory), QStringList({"c", "e"}));
}

TEST_F(PeriodRowsTest, AmountsAsTheGridCountsThem) {
    auto rows = store::periodRowsFrom(db(), "家計", {}, places()[4], "20240331");
    ASSERT_TRUE(rows->next());
    EXPECT_FALSE(rows->amountIsWhole());
    EXPECT_EQ(rows->amountText(), "12.5");
    // The text keeps the fraction while the whole amount rounds 12.5 up to 13.
    EXPECT_EQ(rows->wholeAmount(), 13);
}

TEST_F(PeriodRowsTest, ThePlaceIsSoughtInTheDateIndexByDateAndId) {
    // Values are tab, category (null for the whole tab), end date, then the date and ID of the
    // place to read on from.
    const struct {
        QString sql;
        QVariantList values;
    } cases[] = {
        {sql::kSelectListFrom, {"家計", QString(), "20240331", "20240302", 3}},
        {sql::kSelectListOfCategoryFrom, {"家計", "食費", "20240331", "20240302", 3}},
    };
    for (const auto& c : cases) {
        QStringList plan;
        for (db::Recordset r = db().query("EXPLAIN QUERY PLAN " + c.sql, c.values); !r.eof(); r.moveNext())
            plan << r.text(3);
        // The place must be a range seek on the covering date index, with no full scan and no
        // temporary sort.
        EXPECT_TRUE(plan.contains("SEARCH データ USING COVERING INDEX データ_タブ_日付順 (タブ=? AND 日付=? AND ID>?)"))
            << plan.join("\n").toStdString();
        for (const QString& step : plan) EXPECT_FALSE(step.startsWith("SCAN")) << step.toStdString();
        for (const QString& step : plan) EXPECT_FALSE(step.contains("TEMP B-TREE")) << step.toStdString();
    }
}

} // namespace
