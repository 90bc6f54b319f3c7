/*
 * Checks store::registerEntryRows, which stores the fifteen input rows of one date and tab as
 * entries in データ and records each purpose in 用途 under a last-use key; it also checks
 * store::lastUseKey and store::recentPurposes. reg supplies a default date and time and turns the
 * outcome into the message shown for a fault, or nothing on success; code reads a purpose's stored
 * key. Faults and engine failures must leave both tables as they were, and the purpose lookups'
 * query plans are checked.
 */
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "store/Registration.h"
#include "store/Sql.h"
#include "tests/support/Outcome.h"
#include "tests/support/TempLedger.h"
#include <map>

namespace {

using store::EntryRow;

// Fifteen rows, the given ones filled.
QList<EntryRow> rows(const std::map<int, EntryRow>& filled) {
    // Rows left out stay default-constructed, which registration treats as blank.
    QList<EntryRow> out(15);
    for (const auto& [i, r] : filled) out[i] = r;
    return out;
}

class Registration : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        addTab(tab);
        addCategory(tab, QStringLiteral("食費"));
        addCategory(tab, QStringLiteral("雑費"));
    }

    std::optional<QString> reg(const QList<EntryRow>& r, const QString& date = QStringLiteral("20240301"),
                               QTime time = QTime(9, 5, 7)) {
        return toldOf(store::registerEntryRows(db(), date, tab, time, r));
    }
    QString code(const QString& category, const QString& purpose) {
        const db::Recordset rs = db().query(
            QStringLiteral("SELECT コード FROM 用途 WHERE タブ名称 = ? AND カテゴリ名称 = ? AND 用途名称 = ?"),
            {tab, category, purpose});
        return rs.eof() ? QString() : rs.text(0);
    }

    const QString tab = QStringLiteral("家計");
    const QString food = QStringLiteral("食費");
};

TEST_F(Registration, FirstFaultInRowOrderIsReportedAndNothingStored) {
    struct Case {
        std::map<int, EntryRow> filled;
        const char* message;
    };
    // Within a row the category is checked first, then the purpose, then the amount, and the first
    // faulty row in order wins; rows holding only a purpose count as blank.
    const Case cases[] = {
        // Row 3 without a purpose comes before row 5's amount that is not a number.
        {{{0, {"食費", "パン", "200"}}, {2, {"食費", "", "300"}}, {4, {"雑費", "電池", "abc"}}},
         "利用用途が未入力です（3行目）。"},
        {{{6, {"食費", "パン", ""}}}, "金額が未入力です（7行目）。"},
        {{{6, {"食費", "", ""}}}, "利用用途が未入力です（7行目）。"},
        {{{0, {"", "", "100"}}}, "カテゴリが未入力です（1行目）。"},
        {{{9, {"", "電池", "abc"}}}, "カテゴリが未入力です（10行目）。"},
        {{{14, {"雑費", "電池", "12a"}}}, "金額が数値以外です（15行目）。"},
        {{{11, {"雑費", "電池", " "}}}, "金額が数値以外です（12行目）。"},
        {{}, "入力項目が全て未入力です。"},
        {{{1, {"", "パン", ""}}, {13, {"", "電池", ""}}}, "入力項目が全て未入力です。"},
    };
    for (const Case& c : cases) {
        const auto fault = reg(rows(c.filled));
        ASSERT_TRUE(fault.has_value()) << c.message;
        EXPECT_EQ(fault->toStdString(), c.message);
        EXPECT_EQ(count(QStringLiteral("データ")), 0) << c.message;
        EXPECT_EQ(count(QStringLiteral("用途")), 0) << c.message;
    }
}

TEST_F(Registration, CompleteRowsAreStoredAndPurposeOnlyRowsIgnored) {
    // The full-width "１，２００" is read as 1200, and the row with only a purpose is skipped without
    // error.
    ASSERT_FALSE(reg(rows({{1, {"食費", "パン", "１，２００"}}, {3, {"", "メモだけ", ""}}, {7, {"雑費", "電池", "-300"}}})));
    const db::Recordset rs =
        db().query(QStringLiteral("SELECT 日付,タブ,カテゴリ,用途,金額,typeof(金額) FROM データ ORDER BY ID"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text(0), "20240301");
    EXPECT_EQ(rs.text(1), tab);
    EXPECT_EQ(rs.text(2), food);
    EXPECT_EQ(rs.text(3), "パン");
    EXPECT_EQ(rs.field(4).toLongLong(), 1200);
    EXPECT_EQ(rs.text(5), "integer"); // summed as a number, not as text
    EXPECT_EQ(count(QStringLiteral("用途")), 2);
    EXPECT_EQ(db().query(QStringLiteral("SELECT sum(金額) FROM データ")).field(0).toLongLong(), 900);
}

TEST_F(Registration, LastUseKeyIsDateTimeAndRowIndexAndLowerRowSortsFirst) {
    // The key is the entry date, then the time as hhmmss, then the row index in two digits:
    // 20240301, 090507, 00.
    EXPECT_EQ(store::lastUseKey(QStringLiteral("20240301"), QTime(9, 5, 7), 0), "2024030109050700");
    EXPECT_EQ(store::lastUseKey(QStringLiteral("20241231"), QTime(23, 59, 59), 14), "2024123123595914");

    ASSERT_FALSE(reg(rows({{0, {"食費", "パン", "200"}}, {2, {"食費", "牛乳", "180"}}})));
    EXPECT_EQ(code(food, QStringLiteral("パン")), "2024030109050700");
    EXPECT_EQ(code(food, QStringLiteral("牛乳")), "2024030109050702");
    // Purposes list by key, newest first, so row 2's 牛乳 (key ending 02) comes before row 0's パン.
    EXPECT_EQ(store::recentPurposes(db(), tab, food), QStringList({"牛乳", "パン"}));
}

TEST_F(Registration, EarlierEntryDateSortsAfterLaterOneEvenWhenRegisteredLater) {
    ASSERT_FALSE(reg(rows({{0, {"食費", "新しい日付", "1"}}}), QStringLiteral("20240310"), QTime(8, 0, 0)));
    ASSERT_FALSE(reg(rows({{0, {"食費", "古い日付", "1"}}}), QStringLiteral("20240305"), QTime(21, 0, 0)));
    // The key begins with the entry date, not the time of registering, so 20240310 ranks first
    // although it was registered earlier.
    EXPECT_EQ(store::recentPurposes(db(), tab, food), QStringList({"新しい日付", "古い日付"}));
}

TEST_F(Registration, ImpossibleDateIsStoredAsSelected) {
    ASSERT_FALSE(reg(rows({{0, {"食費", "パン", "1"}}}), QStringLiteral("20240231")));
    EXPECT_EQ(db().query(QStringLiteral("SELECT 日付 FROM データ")).text(0), "20240231");
    EXPECT_TRUE(code(food, QStringLiteral("パン")).startsWith(QStringLiteral("20240231")));
}

TEST_F(Registration, SamePurposeInTwoRowsKeepsOneRowWithTheSecondRowsIndex) {
    ASSERT_FALSE(reg(rows({{1, {"食費", "ランチ", "800"}}, {4, {"食費", "ランチ", "900"}}})));
    EXPECT_EQ(count(QStringLiteral("データ")), 2);
    EXPECT_EQ(count(QStringLiteral("用途")), 1);
    // The later row's index, 04, overwrites the key written for row 1.
    EXPECT_EQ(code(food, QStringLiteral("ランチ")), "2024030109050704");
}

TEST_F(Registration, KnownPurposeGetsANewKeyInsteadOfASecondRow) {
    ASSERT_FALSE(reg(rows({{0, {"食費", "パン", "1"}}}), QStringLiteral("20240301"), QTime(9, 0, 0)));
    ASSERT_FALSE(reg(rows({{3, {"食費", "パン", "1"}}}), QStringLiteral("20240302"), QTime(7, 30, 0)));
    EXPECT_EQ(count(QStringLiteral("用途")), 1);
    // Registering パン again on 20240302 at 07:30 from row 3 rewrites its key as 2024030207300003.
    EXPECT_EQ(code(food, QStringLiteral("パン")), "2024030207300003");
    // The same purpose under another category is another purpose.
    ASSERT_FALSE(reg(rows({{0, {"雑費", "パン", "1"}}})));
    EXPECT_EQ(count(QStringLiteral("用途")), 2);
}

TEST_F(Registration, SingleQuotesAreStoredAndFoundLikeAnyText) {
    const QString category = QStringLiteral("子供's");
    // Both names hold quotes and SQL text; the second registration must find the first one's 用途
    // row, so only one exists and its key ends with row index 01.
    const QString purpose = QStringLiteral("O'Neil's '; DROP TABLE データ; --");
    ASSERT_FALSE(reg(rows({{0, {category, purpose, "500"}}})));
    ASSERT_FALSE(reg(rows({{1, {category, purpose, "600"}}})));
    EXPECT_EQ(count(QStringLiteral("データ")), 2);
    EXPECT_EQ(count(QStringLiteral("用途")), 1);
    EXPECT_EQ(store::recentPurposes(db(), tab, category), QStringList({purpose}));
    EXPECT_EQ(code(category, purpose), "2024030109050701");
}

TEST_F(Registration, EngineFailureRollsBackTheWholeRegistration) {
    ASSERT_FALSE(reg(rows({{0, {"食費", "パン", "100"}}}), QStringLiteral("20240101"), QTime(8, 0, 0)));
    // The trigger refuses the data insert whose purpose is 爆弾, which is the third row here.
    refuseWrites("データ", "INSERT", "NEW.用途 = '爆弾'");
    // Rows 1 and 2 are written (a new purpose, a known one updated) before row 3 fails.
    EXPECT_TRUE(engineFailed(store::registerEntryRows(
        db(), QStringLiteral("20240301"), tab, QTime(9, 5, 7),
        rows({{0, {"食費", "牛乳", "180"}}, {1, {"食費", "パン", "120"}}, {2, {"雑費", "爆弾", "1"}}}))));
    EXPECT_EQ(count(QStringLiteral("データ")), 1);
    EXPECT_EQ(count(QStringLiteral("用途")), 1);
    // パン keeps the key from the first registration, so row 1's update of it was undone too.
    EXPECT_EQ(code(food, QStringLiteral("パン")), "2024010108000000");
    // The ledger is usable afterwards: no transaction left open.
    ASSERT_FALSE(reg(rows({{0, {"食費", "牛乳", "180"}}})));
    EXPECT_EQ(count(QStringLiteral("データ")), 2);
}

TEST_F(Registration, PurposeListIsTheTabsAndCategorysLatestTwenty) {
    for (int i = 0; i < 25; ++i)
        db().execute(sql::kInsertPurpose, {tab, food, QStringLiteral("20240101090000%1").arg(i, 2, 10, QLatin1Char('0')),
                                           QStringLiteral("用途%1").arg(i)});
    db().execute(sql::kInsertPurpose, {tab, QStringLiteral("雑費"), QStringLiteral("2099010100000000"), "他カテゴリ"});
    db().execute(sql::kInsertPurpose, {QStringLiteral("別"), food, QStringLiteral("2099010100000000"), "他タブ"});
    const QStringList list = store::recentPurposes(db(), tab, food);
    ASSERT_EQ(list.size(), 20);
    // Keys 00 to 24 make 用途24 the newest and 用途5 the twentieth; the 2099 keys under another
    // category or tab are not listed.
    EXPECT_EQ(list.first(), "用途24");
    EXPECT_EQ(list.last(), "用途5");
    EXPECT_TRUE(store::recentPurposes(db(), tab, QString()).isEmpty());
}

TEST_F(Registration, PurposeQueriesSearchAnIndexWithoutSorting) {
    for (const QString& q : {sql::kSelectPurposes, sql::kSelectPurpose}) {
        const int params = int(q.count(QLatin1Char('?')));
        QVariantList values;
        // Every ? is bound to "x" so the plan is built for bound parameters.
        for (int i = 0; i < params; ++i) values << QStringLiteral("x");
        QString plan;
        for (db::Recordset rs = db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + q, values); !rs.eof(); rs.moveNext())
            plan += rs.text(3) + QLatin1Char('\n');
        // Lookups must search an index on 用途 and not sort in a temporary B-tree.
        EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH 用途 USING"))) << plan.toStdString();
        EXPECT_FALSE(plan.contains(QStringLiteral("TEMP B-TREE"))) << plan.toStdString();
    }
}

} // namespace
