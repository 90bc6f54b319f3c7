#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "store/StatementImport.h"
#include "tests/support/Outcome.h"
#include "tests/support/TempLedger.h"

namespace {

using store::LineState;
using store::StatementLine;

class StatementImport : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        clearBooks();
        addTab(tab);
        for (const char* n : {"食費", "日用品", "雑費"}) addCategory(tab, QString::fromUtf8(n));
        addCategory(tab, QStringLiteral("合計"), 0, 2);
        addCategory(tab, QStringLiteral("予備"));
    }

    QList<store::LineMatch> match(const QList<StatementLine>& lines, int days = 3) {
        return store::matchStatement(db(), tab, layout, lines, days);
    }
    QList<store::ImportLine> toImport(const QList<StatementLine>& lines, const QString& category = QStringLiteral("食費")) {
        const QList<int> occ = store::occurrences(lines);
        QList<store::ImportLine> out;
        for (int i = 0; i < lines.size(); ++i) out << store::ImportLine{lines[i], category, occ[i]};
        return out;
    }
    void addPurpose(const QString& category, const QString& purpose, const QString& code) {
        db().execute(QStringLiteral("INSERT INTO 用途 (タブ名称,カテゴリ名称,コード,用途名称) VALUES(?,?,?,?)"),
                     {tab, category, code, purpose});
    }

    const QString tab = QStringLiteral("家計");
    const QString layout = QStringLiteral("見出し:日付\t内容\t金額");
};

TEST_F(StatementImport, AnEntryOfTheSameAmountWithinTheDaysIsRecorded) {
    addEntry("20261105", tab, "食費", "スーパー", 1200);
    addEntry("20261120", tab, "食費", "パン", 300);
    addEntry("20261105", QStringLiteral("別"), "食費", "スーパー", 500);
    const QList<StatementLine> lines = {
        {"20261108", "スーパー", "1200"},  // three days later: recorded
        {"20261124", "パン", "300"},       // four days: new
        {"20261105", "スーパー", "500"},   // another tab's entry: new
        {"20261105", "スーパー", "1201"},
    };
    const QList<store::LineMatch> m = match(lines);
    EXPECT_EQ(m[0].state, LineState::Recorded);
    EXPECT_EQ(m[0].entryDate, QStringLiteral("20261105"));
    EXPECT_EQ(m[0].entryPurpose, QStringLiteral("スーパー"));
    EXPECT_EQ(m[1].state, LineState::New);
    EXPECT_EQ(m[2].state, LineState::New);
    EXPECT_EQ(m[3].state, LineState::New);
    // The user widens the window.
    EXPECT_EQ(match(lines, 4)[1].state, LineState::Recorded);
    EXPECT_EQ(match(lines, 2)[0].state, LineState::New);
}

TEST_F(StatementImport, EachEntryMatchesOneLineNearestDateThenMostSimilarText) {
    addEntry("20261110", tab, "食費", "ガソリン ENEOS", 5000);
    addEntry("20261110", tab, "食費", "ユニクロ", 5000);
    const QList<StatementLine> lines = {
        {"20261108", "ﾕﾆｸﾛ 新宿店", "5000"},   // two days off
        {"20261110", "ENEOS ガソリン", "5000"}, // same day: takes its nearest by text
        {"20261112", "ユニクロ", "5000"},        // two days off: ユニクロ is left for the first or this one
        {"20261110", "なにか", "5000"},
    };
    const QList<store::LineMatch> m = match(lines);
    // Same day first: both entries are at distance 0 from lines 1 and 3;
    // line 1 is more like the ENEOS entry, line 3 gets what is left.
    EXPECT_EQ(m[1].state, LineState::Recorded);
    EXPECT_EQ(m[1].entryPurpose, QStringLiteral("ガソリン ENEOS"));
    EXPECT_EQ(m[3].state, LineState::Recorded);
    EXPECT_EQ(m[3].entryPurpose, QStringLiteral("ユニクロ"));
    EXPECT_EQ(m[0].state, LineState::New);
    EXPECT_EQ(m[2].state, LineState::New);
}

TEST_F(StatementImport, RegisteredLinesAreImportedNextTimeCountingIdenticalLines) {
    const StatementLine coffee{"20261101", "カフェ", "450"};
    const QList<StatementLine> october = {coffee, coffee, {"20261102", "本", "1500"}};
    ASSERT_EQ(reasonOf(store::registerImportLines(db(), tab, layout, toImport(october), QTime(9, 5, 7))), QString());
    EXPECT_EQ(count("データ"), 3); // two identical lines are two transactions

    // An overlapping statement: the same two coffees and a third, and a new line.
    const QList<StatementLine> overlap = {coffee, coffee, coffee, {"20261102", "本", "1500"}, {"20261103", "傘", "800"}};
    const QList<store::LineMatch> m = match(overlap);
    EXPECT_EQ(m[0].state, LineState::Imported);
    EXPECT_EQ(m[1].state, LineState::Imported);
    // The third coffee finds no entry of its own: the imported ones are taken.
    EXPECT_EQ(m[2].state, LineState::New);
    EXPECT_EQ(m[3].state, LineState::Imported);
    EXPECT_EQ(m[4].state, LineState::New);
    // Another layout (another bank's file) has imported nothing: its lines are merely recorded.
    const QList<store::LineMatch> other = store::matchStatement(db(), tab, QStringLiteral("他"), overlap, 3);
    EXPECT_EQ(other[0].state, LineState::Recorded);
    EXPECT_EQ(other[1].state, LineState::Recorded);
    EXPECT_EQ(other[2].state, LineState::New);
}

TEST_F(StatementImport, RegistrationRemembersPurposesAndTheMapping) {
    addPurpose("日用品", "ドラッグストア", "2026010100000000");
    const QList<StatementLine> lines = {{"20261103", "ドラッグストア", "980"}, {"20261101", "ドラッグストア", "-200"}};
    ASSERT_EQ(reasonOf(store::registerImportLines(db(), tab, layout, toImport(lines, "日用品"), QTime(9, 5, 7),
                                         QStringLiteral("1 0 0 1 2 -1 -1 -1 -1 -1 0"))), QString());
    db::Recordset rs = db().query(QStringLiteral("SELECT 日付,カテゴリ,用途,金額 FROM データ ORDER BY ID"));
    ASSERT_FALSE(rs.eof());
    // Stored in date order; the refund stays negative.
    EXPECT_EQ(rs.text(0), QStringLiteral("20261101"));
    EXPECT_EQ(rs.field(3).toLongLong(), -200);
    rs.moveNext();
    EXPECT_EQ(rs.text(0), QStringLiteral("20261103"));
    EXPECT_EQ(rs.field(3).toLongLong(), 980);
    // One purpose row, its key from the latest date.
    EXPECT_EQ(count("用途"), 1);
    EXPECT_EQ(db().query(QStringLiteral("SELECT コード FROM 用途")).text(0), QStringLiteral("2026110309050700"));
    EXPECT_EQ(store::rememberedMapping(db(), layout), QStringLiteral("1 0 0 1 2 -1 -1 -1 -1 -1 0"));
}

TEST_F(StatementImport, AFailureWritesNothing) {
    const QList<StatementLine> lines = {{"20261101", "a", "1"}, {"20261102", "b", "2"}, {"20261103", "c", "3"}};
    // A line without a category: refused before anything is written.
    QList<store::ImportLine> missing = toImport(lines);
    missing[1].category.clear();
    EXPECT_EQ(reasonOf(store::registerImportLines(db(), tab, layout, missing, QTime(9, 0))),
              QStringLiteral("カテゴリが選ばれていない明細があります（20261102 b）。"));
    // The engine refusing the third line's record.
    store::ensureStatementTables(db());
    refuseWrites("取込明細", "INSERT", "NEW.内容 = 'c'");
    EXPECT_EQ(causeOf(store::registerImportLines(db(), tab, layout, toImport(lines), QTime(9, 0), QStringLiteral("x"))), store::Failure::Cause::Engine);
    EXPECT_EQ(count("データ"), 0);
    EXPECT_EQ(count("用途"), 0);
    EXPECT_EQ(count("取込明細"), 0);
    EXPECT_EQ(count("明細書式"), 0);
}

TEST_F(StatementImport, ALedgerWithoutTheTablesIsReadAndGetsThemAtRegistration) {
    ASSERT_TRUE(db().query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = '取込明細'")).eof());
    EXPECT_EQ(store::rememberedMapping(db(), layout), std::nullopt);
    EXPECT_EQ(match({{"20261101", "a", "1"}})[0].state, LineState::New);
    ASSERT_EQ(reasonOf(store::registerImportLines(db(), tab, layout, toImport({{"20261101", "a", "1"}}), QTime(9, 0))), QString());
    EXPECT_EQ(count("取込明細"), 1);
}

TEST_F(StatementImport, CategoriesAreSuggestedFromTheTabsPurposes) {
    addPurpose("食費", "セブンイレブン", "2026010100000000");
    addPurpose("日用品", "セブンイレブン", "2026020100000000"); // used last
    addPurpose("雑費", "ENEOS 新宿SS", "2026010100000000");
    addPurpose("予備", "本屋", "2026030100000000");            // below the total row: not offered
    addPurpose("雑費", "書店", "2026010100000000");
    const QStringList allowed = store::importCategories(db(), tab);
    EXPECT_EQ(allowed, (QStringList{"食費", "日用品", "雑費"}));
    const QStringList got = store::suggestCategories(
        db(), tab, {"セブンイレブン", "ｾﾌﾞﾝｲﾚﾌﾞﾝ", "せぶんいれぶん", "ｅｎｅｏｓ 新宿ss", "ENEOS 渋谷SS", "本屋", "まったく別", "書店 紀伊國屋"},
        allowed);
    EXPECT_EQ(got, (QStringList{"日用品", "日用品", "日用品", "雑費", "雑費", "", "", "雑費"}));
}

} // namespace
