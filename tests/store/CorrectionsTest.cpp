/*
 * Tests the correction grid. checkCorrections validates the shown rows and returns the first
 * fault's message, naming its row number. writeCorrections checks the same way, then updates
 * entries and deletes ticked ones under the given tab. stored dumps every entry through SQLite's
 * quote(), so text and numbers stay apart and an untouched table can be told exactly. Faults in
 * dates, amounts or categories, an engine failure during a delete and rows with no entry must each
 * leave the table as it was.
 */
#include "platform/db/DbError.h"
#include "store/Corrections.h"
#include "tests/support/Outcome.h"
#include "tests/support/TempLedger.h"

namespace {

using store::CorrectionRow;

const QString kTab = QStringLiteral("生活費");
// The categories the checks accept, with the clear marker クリア last.
const QStringList kCategories = {QStringLiteral("食費"), QStringLiteral("日用品"), QStringLiteral("クリア")};

// A row showing entry id with the given texts.
CorrectionRow shown(qlonglong id, const QString& date = "20240501", const QString& amount = "100") {
    return {id, false, date, "食費", "昼", amount};
}

class Corrections : public LedgerTest {
protected:
    // Every stored entry, exactly (types included), to tell "nothing written".
    QStringList stored() {
        QStringList out;
        for (db::Recordset rs = db().query(
                 "SELECT quote(ID)||'|'||quote(日付)||'|'||quote(タブ)||'|'||quote(カテゴリ)||'|'||quote(用途)||'|'||"
                 "quote(金額) FROM データ ORDER BY ID");
             !rs.eof(); rs.moveNext())
            out << rs.text(0);
        return out;
    }
    void addThree() {
        // The tests treat these as ids 1 to 3, dated 1 to 3 May, with amounts 1 to 3.
        for (int i = 1; i <= 3; ++i) addEntry(QString("2024050%1").arg(i), kTab, "食費", "x", i);
    }
};

TEST(CheckCorrections, TheFirstFaultyShownRowIsReported) {
    struct Case {
        QList<CorrectionRow> rows;
        std::optional<QString> message;
    };
    // With no entry id the row is skipped whatever it holds, yet it still counts toward row
    // numbers.
    const CorrectionRow empty{std::nullopt, false, "bad", "", "", "bad"};
    const CorrectionRow tickedBad{7, true, "bad", "", "", "bad"};
    // The second row's seven-digit date is reported ahead of the third row's bad amount, because
    // checking stops at the first fault; full-width digits pass for an amount but not for a date.
    const Case cases[] = {
        {{shown(1), shown(2, "2024051"), shown(3, "20240501", "abc")}, "日付が正しくありません（2行目）。\n日付は8桁の数字で入力してください（例：20241231）。"},
        {{shown(1, "2024/5/1")}, "日付が正しくありません（1行目）。\n日付は8桁の数字で入力してください（例：20241231）。"},
        {{shown(1, "２０２４０５０１")}, "日付が正しくありません（1行目）。\n日付は8桁の数字で入力してください（例：20241231）。"},
        {{shown(1), shown(2, "20240501", "12a")}, "金額が数値以外です（2行目）。"},
        {{shown(1, "20240501", "1,20")}, "金額が数値以外です（1行目）。"},
        {{shown(1, "20240501", " ")}, "金額が数値以外です（1行目）。"},
        // A row without an entry and a ticked row are not looked at; the row number counts them.
        {{empty, tickedBad, shown(3, "x")}, "日付が正しくありません（3行目）。\n日付は8桁の数字で入力してください（例：20241231）。"},
        {{empty, tickedBad, shown(3, "", ""), shown(4, "20240501", "１，２００")}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(store::checkCorrections(c.rows, kCategories), c.message)
            << (c.message ? c.message->toStdString() : "-");
}

// A category outside the tab's (and the clear marker) would drop the entry
// from every total: refused by row, unless the row keeps the category the
// entry already had.
TEST(CheckCorrections, ACategoryMustBeOneOfTheTabsOrTheClearMarker) {
    const QString fault2 = "カテゴリが正しくありません（2行目）。\nこのタブのカテゴリか「クリア」を選んでください。";
    // The seventh value is the category the entry already had, which a row may keep even when the
    // tab no longer lists it.
    auto row = [](qlonglong id, const QString& category, std::optional<QString> was = std::nullopt) {
        return CorrectionRow{id, false, "20240501", category, "昼", "100", std::move(was)};
    };
    // A near miss, an empty category and a trailing space are each refused even when the entry's
    // earlier category was valid.
    const struct {
        QList<CorrectionRow> rows;
        std::optional<QString> message;
    } cases[] = {
        {{row(1, "食費"), row(2, "食ひ", "医療費")}, fault2},
        {{row(1, "食費"), row(2, "", "食費")}, fault2},
        {{row(1, "食費"), row(2, "食費 ")}, fault2},
        {{row(1, "クリア"), row(2, "日用品", "食費")}, std::nullopt},
        // An entry filed under a category the tab no longer has may keep it.
        {{row(1, "食費"), row(2, "旧分類", "旧分類")}, std::nullopt},
        // A ticked row goes whatever it says.
        {{row(1, "食費"), CorrectionRow{2, true, "20240501", "食ひ", "", "1", std::nullopt}}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(store::checkCorrections(c.rows, kCategories), c.message)
            << (c.message ? c.message->toStdString() : "-");
}

TEST_F(Corrections, ACategoryOutsideTheTabIsRefusedAndNothingWritten) {
    addThree();
    const QStringList before = stored();
    // The bad category is on the second row, hence 2行目, and the valid first row is not written
    // either.
    EXPECT_EQ(toldOf(store::writeCorrections(db(), kTab, {shown(3), {2, false, "20240502", "食ひ", "x", "2", "食費"}})),
              "カテゴリが正しくありません（2行目）。\nこのタブのカテゴリか「クリア」を選んでください。");
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(store::correctionCategories(db(), kTab).last(), "クリア");
    EXPECT_TRUE(store::correctionCategories(db(), kTab).contains("食費"));
    // Categories belong to a tab: 別帳 is not offered 食費.
    EXPECT_FALSE(store::correctionCategories(db(), "別帳").contains("食費"));
}

TEST_F(Corrections, RowsAreWrittenAsHeldAndTickedOnesDeleted) {
    addThree();
    addEntry("20240509", "別帳", "食費", "y", 9);
    // Row 2 empties its date, text and amount, entry 1 is deleted, the ticked row without an entry
    // is ignored, and entry 4 moves from 別帳 into the shown tab.
    const QList<CorrectionRow> rows = {
        {3, false, "20240410", "日用品", "O'Brien's '; DROP TABLE データ; --", "１，２００"},
        {2, false, QString(), QStringLiteral("食費"), QString(), QString()},
        {1, true, "bad", "", "", "bad"},
        {std::nullopt, true, "", "", "", ""},
        {4, false, "20240509", "食費", "y", "－５０"},
    };
    EXPECT_EQ(toldOf(store::writeCorrections(db(), kTab, rows)), std::nullopt);
    // Full-width amounts are stored as the integers 1200 and −50, and the quoted text is stored
    // exactly as typed.
    EXPECT_EQ(stored(), (QStringList{
                            "2|''|'生活費'|'食費'|''|''",
                            "3|'20240410'|'生活費'|'日用品'|'O''Brien''s ''; DROP TABLE データ; --'|1200",
                            "4|'20240509'|'生活費'|'食費'|'y'|-50",
                        }))
        << "emptied texts are empty texts, and a row is written under the tab shown";
}

TEST_F(Corrections, AFaultOrAnEngineFailureWritesNothing) {
    addThree();
    const QStringList before = stored();
    // The fault in row 2 also stops the deletion of entry 3, which comes earlier in the list.
    const QList<CorrectionRow> faulty = {{3, true, "", "", "", ""}, shown(2, "2024051")};
    EXPECT_EQ(toldOf(store::writeCorrections(db(), kTab, faulty)), "日付が正しくありません（2行目）。\n日付は8桁の数字で入力してください（例：20241231）。");
    EXPECT_EQ(stored(), before);

    // Only deleting entry 1 fails, and it comes last, so the update of 3 and the deletion of 2
    // must both be undone.
    refuseWrites("データ", "DELETE", "OLD.ID = 1");
    const QList<CorrectionRow> rows = {shown(3, "20240601"), {2, true, "", "", "", ""}, {1, true, "", "", "", ""}};
    EXPECT_TRUE(engineFailed(store::writeCorrections(db(), kTab, rows)));
    EXPECT_EQ(stored(), before);
}

TEST_F(Corrections, RowsWithoutEntriesWriteNothing) {
    addThree();
    const QStringList before = stored();
    // A ticked row without an entry and an empty list both succeed while writing nothing.
    EXPECT_EQ(toldOf(store::writeCorrections(db(), kTab, {{std::nullopt, true, "", "", "", ""}})), std::nullopt);
    EXPECT_EQ(toldOf(store::writeCorrections(db(), kTab, {})), std::nullopt);
    EXPECT_EQ(stored(), before);
}

} // namespace
