/*
 * Checks the entry search against a small seeded ledger. searchFold makes width, case and kana
 * variants of a text equal, while kanji stay as typed. Search conditions on text, amount, dates,
 * tab and category return entry IDs newest first, and totals give their count and sum. The fixture
 * reads results a few at a time, so the paging must give the same list as a single read. The
 * search index must also track corrections, deletions and undo. A ledger without the index gets it
 * once when opened writable, and a read-only ledger is searched without it.
 */
#include "platform/db/Connection.h"
#include "store/Corrections.h"
#include "store/EntrySearch.h"
#include "store/History.h"
#include "store/Ledger.h"
#include "store/Session.h"
#include "tests/support/LedgerFaults.h"
#include "tests/support/TempLedger.h"

namespace {

using store::EntrySearch;
using store::SearchConditions;

class Search : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // The expected ID lists assume these seven entries get IDs 1 to 7 in the order added.
        // Entries 1 to 3 spell the same word in katakana, hiragana and half-width katakana so that
        // folding has something to unify.
        addEntry("20240105", "家計", "光熱費", "デンキ代", 5000);
        addEntry("20240110", "家計", "光熱費", "でんき代", 4800);
        addEntry("20240210", "家計", "光熱費", "ﾃﾞﾝｷ代", 5200);
        addEntry("20240115", "家計", "食費", "ＡＢＣストア", 1200);
        addEntry("20240116", "旅行", "交通費", "abcバス", 300);
        addEntry("20240117", "旅行", "宿", "電気代込み", 9000);
        // The fractional amount makes the 食費 sum 1200 + 12.5 = 1212.5, checked below.
        addEntry("20240117", "家計", "食費", "パン", 12.5);
    }

    // The found entries' IDs, newest first, read a few at a time.
    QList<qint64> found(const SearchConditions& c, int step = 2) {
        EntrySearch s(db());
        s.start(c);
        QList<qint64> ids;
        // The loop runs until the search reports its end. The break on an empty part stops the
        // loop if atEnd never turns true. With step 2, seven results take four fetches.
        while (!s.atEnd()) {
            const auto part = s.fetch(step);
            for (const auto& e : part) ids << e.id;
            if (part.empty()) break;
        }
        return ids;
    }
    store::SearchTotals totals(const SearchConditions& c) {
        EntrySearch s(db());
        s.start(c);
        return s.totals();
    }
};

// Kanji are not folded to kana, which is why "電気" later finds only entry 6 and not the でんき
// entries.
TEST(SearchFold, WidthCaseAndKanaAreOneAndKanjiStay) {
    EXPECT_EQ(store::searchFold("ﾃﾞﾝｷ"), store::searchFold("でんき"));
    EXPECT_EQ(store::searchFold("でんき"), "デンキ");
    EXPECT_EQ(store::searchFold("ＡＢＣ"), "abc");
    EXPECT_EQ(store::searchFold("電気"), "電気");
}

// Every condition alone and together, newest first, the same whether read
// by purpose or by date.
TEST_F(Search, ConditionsFindTheirEntriesNewestFirst) {
    struct Case {
        const char* name;
        SearchConditions c;
        QList<qint64> ids;
    };
    // Entries 6 and 7 share a date, and 7 comes first, so ties go to the higher ID. "amount range
    // with text": き folds to キ and matches entries 1 to 3; of 5000, 4800 and 5200, only 5000 and
    // 5200 lie in 4900..6000, giving {3, 1}. The dates bounds are inclusive.
    const Case cases[] = {
        {"kana and width", {.text = "でんき"}, {3, 2, 1}},
        {"half-width query", {.text = "ﾃﾞﾝｷ代"}, {3, 2, 1}},
        {"case and width", {.text = "Abc"}, {5, 4}},
        {"kanji as typed", {.text = "電気"}, {6}},
        {"one character", {.text = "代"}, {3, 6, 2, 1}},
        {"nothing", {.text = "ガス"}, {}},
        {"amount exact", {.amountFrom = 300, .amountTo = 300}, {5}},
        {"amount range with text", {.text = "き", .amountFrom = 4900, .amountTo = 6000}, {3, 1}},
        {"dates", {.dateFrom = "20240110", .dateTo = "20240116"}, {5, 4, 2}},
        {"tab and category", {.tab = "家計", .category = "光熱費"}, {3, 2, 1}},
        {"tab with text", {.text = "代", .tab = "旅行"}, {6}},
        {"everything", {}, {3, 7, 6, 5, 4, 2, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(found(k.c), k.ids);
        // Step 100 reads everything in one fetch; it must match the paged read.
        EXPECT_EQ(found(k.c, 100), k.ids);
        EXPECT_EQ(totals(k.c).count, k.ids.size());
    }
    // The three でんき entries sum to 5000 + 4800 + 5200 = 15000.
    EXPECT_EQ(totals({.text = "でんき"}).sum.toLongLong(), 15000);
    EXPECT_DOUBLE_EQ(totals({.tab = "家計", .category = "食費"}).sum.toDouble(), 1212.5);
    // With no match the sum is null rather than zero.
    EXPECT_TRUE(totals({.text = "ガス"}).sum.isNull());
}

// The index follows every write: registration, correction, deletion, undo.
TEST_F(Search, IndexFollowsWritesAndUndo) {
    // A correction takes only the tab's own categories.
    addTab("家計");
    addCategory("家計", "光熱費");
    // The correction grid has 15 rows. Row 0 rewrites entry 1 as ガス代 6000. Row 1's true flag with
    // empty fields removes entry 2, which is why でんき then finds only entry 3.
    QList<store::CorrectionRow> rows(15);
    rows[0] = {1, false, "20240105", "光熱費", "ガス代", "6000"};
    rows[1] = {2, true, "", "", "", ""};
    ASSERT_TRUE(store::writeCorrections(db(), "家計", rows));
    EXPECT_EQ(found({.text = "がす"}), QList<qint64>{1});
    EXPECT_EQ(found({.text = "でんき"}), QList<qint64>{3});
    // 代 now matches entry 1 (ガス代 6000), entry 3 and entry 6; entry 2 is gone.
    EXPECT_EQ(totals({.text = "代"}).sum.toLongLong(), 6000 + 5200 + 9000);

    // Undoing the newest history step must bring back both entry 1's old text and the removed
    // entry 2.
    ASSERT_EQ(store::history::undo(db(), store::history::nextUndo(db())->id), store::history::Outcome::Done);
    EXPECT_EQ(found({.text = "がす"}), QList<qint64>{});
    EXPECT_EQ(found({.text = "でんき"}), (QList<qint64>{3, 2, 1}));
    EXPECT_EQ(totals({.text = "代"}).sum.toLongLong(), 5000 + 4800 + 5200 + 9000);
}

// A ledger without the index gets it once when opened; a read-only one is
// searched without it, finding the same.
TEST_F(Search, IndexIsBuiltOnceUnlessReadOnly) {
    // Drops every trigger, table and index of the search index, so the ledger looks like one
    // written without it.
    db().executeScript("DROP TRIGGER 検索_追加; DROP TRIGGER 検索_削除; DROP TRIGGER 検索_変更; "
                       "DROP TABLE 検索集計; DROP TABLE 検索用途; DROP INDEX データ_用途;");
    // The ledger is closed before its file is made read-only and reopened.
    session().replace(nullptr);
    {
        // While readOnly lives, the ledger file cannot be written, so opening it cannot build the
        // index.
        faults::ReadOnlyFile readOnly(ledgerPath());
        session().replace(store::openLedger(ledgerPath()));
        EXPECT_FALSE(EntrySearch::indexPresent(db()));
        EXPECT_EQ(found({.text = "でんき"}), (QList<qint64>{3, 2, 1}));
        // 代 in 家計 matches entries 1, 2 and 3.
        EXPECT_EQ(totals({.text = "代", .tab = "家計"}).count, 3);
        session().replace(nullptr);
    }
    session().replace(store::openLedger(ledgerPath()));
    EXPECT_TRUE(EntrySearch::indexPresent(db()));
    // The writable open has already built the index, so buildIndex has nothing to do and returns
    // false.
    EXPECT_FALSE(EntrySearch::buildIndex(db()));
    EXPECT_EQ(found({.text = "でんき"}), (QList<qint64>{3, 2, 1}));
    EXPECT_EQ(totals({.text = "代", .tab = "家計"}).sum.toLongLong(), 15000);
}

} // namespace
