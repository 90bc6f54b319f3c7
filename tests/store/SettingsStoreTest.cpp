#include "platform/db/DbError.h"
#include "store/PasswordHash.h"
#include "store/SettingsStore.h"
#include "tests/support/Outcome.h"
#include "tests/support/TempLedger.h"

namespace {

using store::CategoryLine;
using store::CategoryPageEdit;
using store::PasswordChoice;
using store::SettingsRegistration;

class SettingsStore : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        store::prepareWorkTable(db());
    }

    // Rows of a table for one tab, in ID order, columns joined by ":".
    QStringList rows(const QString& select, const QString& tab) {
        QStringList out;
        for (db::Recordset rs = db().query(select, {tab}); !rs.eof(); rs.moveNext()) {
            QStringList cols;
            for (int i = 0; i < rs.fieldCount(); ++i) cols << rs.text(i);
            out << cols.join(':');
        }
        return out;
    }
    // "name:start:end:monthly"
    QStringList categories(const QString& tab) {
        return rows("SELECT カテゴリ名称,開始,終了,月締め FROM カテゴリ WHERE タブ名称 = ? ORDER BY ID", tab);
    }
    // "id:name:start:end:clear:day"
    QStringList workRows(const QString& tab) {
        return rows("SELECT ID,カテゴリ名称,開始,終了,クリア,日 FROM 予備１ WHERE タブ名称 = ? ORDER BY ID", tab);
    }
    QString tool(const QString& tab) {
        const QStringList r = rows("SELECT パス FROM ツール WHERE ツール名 = ?", tab);
        return r.isEmpty() ? QStringLiteral("<none>") : r.first();
    }
    QStringList tabs() { return store::storedTabs(db()); }
    QString auth() { return db().query("SELECT 認証 FROM 個人情報").text(0); }

    static CategoryPageEdit page(const QString& tab, const QList<CategoryLine>& lines, bool monthly = false,
                                 int day = -1) {
        // A day of 0 is stored as a blank, as closingDayText shows below.
        return {tab, lines, monthly, day};
    }
};

TEST(ClosingDay, StoredTextAndChoiceConvert) {
    const std::pair<QVariant, std::optional<int>> stored[] = {
        {"15", 15}, {" 7 ", 7}, {"-1", -1}, {" ", std::nullopt}, {"", std::nullopt}, {QVariant(), std::nullopt},
        {"x", std::nullopt}};
    // Stored text is trimmed before reading; blank, null and non-numeric text give no day, while
    // -1 reads as -1.
    for (const auto& [text, day] : stored) EXPECT_EQ(store::closingDayNumber(text), day) << text.toString().toStdString();
    const std::pair<int, const char*> chosen[] = {{-1, "-1"}, {0, " "}, {1, "1"}, {31, "31"}};
    // Choice 0 is the blank entry, so it becomes a single space; the other indexes shown are
    // written as their number.
    for (const auto& [index, text] : chosen) EXPECT_EQ(store::closingDayText(index), QString(text)) << index;
}

TEST_F(SettingsStore, PreparingTheWorkTableMakesItOnceAndEmptiesIt) {
    store::storeCategoryPage(db(), page("生活費", {{"食費"}}));
    ASSERT_EQ(count("予備１"), 1);
    store::prepareWorkTable(db());
    EXPECT_EQ(count("予備１"), 0);
}

TEST_F(SettingsStore, PreparingFailsWhenTheNameIsTakenByAnythingElse) {
    // A view under the work table's name makes preparation throw.
    db().executeScript("DROP TABLE 予備１; CREATE VIEW 予備１ AS SELECT 1 AS ID;");
    EXPECT_THROW(store::prepareWorkTable(db()), db::DbError);
}

TEST_F(SettingsStore, ReadingAPasswordStateAndTheTabs) {
    EXPECT_FALSE(store::hasPassword(db()));
    // The fixture's 認証 reads as no password; another value such as 683 counts as one.
    db().execute("UPDATE 個人情報 SET 認証 = '683'");
    EXPECT_TRUE(store::hasPassword(db()));
    addTab("旅行");
    EXPECT_EQ(tabs(), (QStringList{"生活費", "旅行"}));
}

TEST_F(SettingsStore, StoringAPageReplacesItsTabsRowsDownToTheFirstEmptyName) {
    store::storeCategoryPage(db(), page("旅行", {{"宿"}}));
    store::storeCategoryPage(db(), page("生活費", {{"外食"}, {"雑費", 0, 99}}));
    // Line IDs count from 1 within the page, and the empty third name ends the page, so 消えた is
    // dropped; a monthly page stores clear 1 and day 25 on each line, and unset starts and ends
    // are 99.
    store::storeCategoryPage(db(), page("生活費", {{"食費"}, {"合計", 0, 1}, {""}, {"消えた"}}, true, 25));
    EXPECT_EQ(workRows("生活費"), (QStringList{"1:食費:99:99:1:25", "2:合計:0:1:1:25"}));
    EXPECT_EQ(workRows("旅行").size(), 1);
    store::storeCategoryPage(db(), page("", {{"どこにも"}}));
    // A page with an empty tab name is still stored, making three work rows.
    EXPECT_EQ(count("予備１"), 3);
    store::storeCategoryPage(db(), page("生活費", {}, false, 0));
    EXPECT_TRUE(workRows("生活費").isEmpty());
}

TEST_F(SettingsStore, ReadingATabPrefersItsWorkRows) {
    addTab("家計");
    addCategory("家計", " 食費 ", 99, 99, false, true);
    addCategory("家計", "合計", 0, 5, false, true);
    db().execute("INSERT INTO カテゴリ (タブ名称,カテゴリ名称,開始,終了) VALUES('家計','空',NULL,NULL)");
    setClosingDay("家計", " 12 ");
    store::TabCategories stored = store::readTabCategories(db(), "家計");
    // Without work rows the tab is read from カテゴリ, with names trimmed and the closing day " 12 "
    // read as 12.
    ASSERT_EQ(stored.lines.size(), 3);
    EXPECT_EQ(stored.lines[0].name, "食費");
    EXPECT_EQ(stored.lines[1].start, 0);
    EXPECT_EQ(stored.lines[1].end, 5);
    EXPECT_EQ(stored.lines[2].start, store::kNoRange) << "NULL reads as no range";
    EXPECT_FALSE(stored.monthly) << "the last line's flag decides";
    EXPECT_EQ(stored.closingDay, 12);

    // Once the tab has work rows, they replace カテゴリ for reading.
    store::storeCategoryPage(db(), page("家計", {{"住居費", 99, 99}}, true, 0));
    stored = store::readTabCategories(db(), "家計");
    ASSERT_EQ(stored.lines.size(), 1);
    EXPECT_EQ(stored.lines[0].name, "住居費");
    EXPECT_TRUE(stored.monthly);
    EXPECT_EQ(stored.closingDay, std::nullopt) << "a blank day is not a number";

    const store::TabCategories none = store::readTabCategories(db(), "ない");
    EXPECT_TRUE(none.lines.isEmpty());
    EXPECT_FALSE(none.monthly);
    EXPECT_EQ(none.closingDay, std::nullopt);
}

TEST_F(SettingsStore, ReadingTakesTheFirstTwentyLinesAndTheirLastNumericDay) {
    QList<CategoryLine> lines;
    for (int i = 0; i < 20; ++i) lines << CategoryLine{QString("項目%1").arg(i)};
    store::storeCategoryPage(db(), page("家計", lines, false, 7));
    for (int i = 0; i < 3; ++i)
        db().execute("INSERT INTO 予備１ (ID,タブ名称,カテゴリ名称,開始,終了,クリア,日) VALUES(?,'家計','x',99,99,1,'9')",
                     {21 + i});
    // Only IDs 1 to 20 are read; with ID 20's day blank, the day comes from ID 19's 7, not from
    // the 9 on IDs 21 to 23.
    db().execute("UPDATE 予備１ SET 日 = ' ' WHERE ID = 20");
    const store::TabCategories stored = store::readTabCategories(db(), "家計");
    EXPECT_EQ(stored.lines.size(), 20);
    EXPECT_EQ(stored.lines.last().name, "項目19");
    EXPECT_FALSE(stored.monthly);
    EXPECT_EQ(stored.closingDay, 7);
}

TEST_F(SettingsStore, ARenamedTabCarriesItsStoredCategoriesAndDay) {
    clearBooks();
    addCategory("家計", "食費", 99, 99, false, true);
    addCategory("家計", "合計", 0, 1, false, false);
    setClosingDay("家計", "25");
    addCategory("旅行", "宿");
    const qlonglong firstId = db().query("SELECT min(ID) FROM カテゴリ").field(0).toLongLong();
    // Carried rows keep their カテゴリ IDs, take clear from each category's monthly flag (1, then 0)
    // and the day 25 from the tool row.
    store::carryRenamedTab(db(), "家計", "暮らし");
    EXPECT_EQ(workRows("暮らし"), (QStringList{QString("%1:食費:99:99:1:25").arg(firstId),
                                              QString("%1:合計:0:1:0:25").arg(firstId + 1)}));
    store::carryRenamedTab(db(), "旅行", "暮らし");
    EXPECT_EQ(workRows("暮らし").size(), 3) << "added to the rows there";
    EXPECT_TRUE(workRows("暮らし").last().endsWith(":宿:99:99:0: ")) << "no stored day: a blank";
    store::carryRenamedTab(db(), "ない", "空");
    EXPECT_TRUE(workRows("空").isEmpty());
    EXPECT_EQ(categories("家計").size(), 2) << "the old name keeps what it has";
}

TEST_F(SettingsStore, RegistrationWritesThePasswordAsChosen) {
    const QString old = *store::password::oldDigest("oldpass");
    // Clear writes "A", the value the fixture starts with; Set hashes with Argon2id even a blank
    // or a 2000-character password.
    const struct { PasswordChoice choice; QString kept; QString newPassword; } cases[] = {
        {{PasswordChoice::Keep, {}}, old, {}},
        {{PasswordChoice::Clear, {}}, "A", {}},
        {{PasswordChoice::Set, "  "}, {}, "  "},
        {{PasswordChoice::Set, QString(2000, QChar(u'秘'))}, {}, QString(2000, QChar(u'秘'))}, // any length
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice.kind);
        db().execute("UPDATE 個人情報 SET 認証 = ?", {old});
        EXPECT_EQ(reasonOf(store::registerSettings(db(), {c.choice, {"生活費"}, {}})), QString());
        if (c.newPassword.isEmpty()) {
            EXPECT_EQ(auth(), c.kept);
        } else {
            EXPECT_TRUE(auth().startsWith("$argon2id$")) << auth().toStdString();
            EXPECT_TRUE(store::password::matches(auth(), c.newPassword));
        }
    }
}

// The password typed twice must agree, whatever the choice; otherwise nothing is written.
TEST_F(SettingsStore, APasswordTypedTwiceDifferentlyWritesNothing) {
    addTab("旅行");
    for (const PasswordChoice::Kind kind : {PasswordChoice::Set, PasswordChoice::Clear, PasswordChoice::Keep}) {
        // A third member of false marks the two typings as different, which fails even when no
        // password is being set.
        const PasswordChoice choice{kind, kind == PasswordChoice::Set ? "neu" : "", false};
        const QString fault = reasonOf(store::registerSettings(db(), {choice, {"車"}, page("車", {{"燃料"}})}));
        ASSERT_FALSE(fault.isEmpty()) << kind;
        EXPECT_TRUE(fault.startsWith("パスワードと確認用のパスワードが一致しません。"));
        EXPECT_EQ(auth(), "A");
        EXPECT_EQ(tabs(), (QStringList{"生活費", "旅行"}));
        // The page for 車 given in the same registration is not kept in 予備１ either.
        EXPECT_EQ(count("予備１"), 0);
    }
}

TEST_F(SettingsStore, RegistrationReplacesTabsAndTheCategoriesOfTabsWithWorkRows) {
    addTab("旅行");
    addCategory("旅行", "宿", 99, 99, true, true);
    setClosingDay("旅行", "10");
    const QStringList travel = categories("旅行");
    // 生活費 is renamed to 家計 and shown on the page with a changed first line.
    store::carryRenamedTab(db(), "生活費", "家計");
    store::storeCategoryPage(db(), page("車", {{"燃料"}}, true, 15));
    // The page given here is 家計's current edit; its day 0 is stored in ツール as a blank.
    const SettingsRegistration r{{}, {"家計", "旅行", "車", "車"}, page("家計", {{" 外食 "}, {"合計", 0, 0}}, false, 0)};
    EXPECT_EQ(reasonOf(store::registerSettings(db(), r)), QString());
    EXPECT_EQ(tabs(), (QStringList{"家計", "旅行", "車", "車"}));
    EXPECT_EQ(categories("家計"), (QStringList{"外食:99:99:0", "合計:0:0:0"}));
    EXPECT_EQ(tool("家計"), " ");
    EXPECT_EQ(categories("旅行"), travel) << "without work rows a tab keeps what it has";
    EXPECT_EQ(tool("旅行"), "10");
    EXPECT_EQ(categories("車"), QStringList{"燃料:99:99:1"}) << "a tab listed twice is stored once";
    EXPECT_EQ(tool("車"), "15");
    EXPECT_EQ(categories("生活費").size(), 11) << "the old name keeps its categories";
    EXPECT_EQ(count("ツール"), 4);

    // Registering no tabs empties タブ but leaves the カテゴリ rows in place.
    EXPECT_EQ(reasonOf(store::registerSettings(db(), {{}, {}, {}})), QString());
    EXPECT_EQ(count("タブ"), 0);
    EXPECT_EQ(categories("家計").size(), 2);
}

TEST_F(SettingsStore, AnEngineFailureInRegistrationWritesNothing) {
    refuseWrites("ツール", "INSERT");
    const QStringList before = categories("生活費");
    const SettingsRegistration r{{PasswordChoice::Set, "himitsu"}, {"生活費", "趣味"}, page("生活費", {{"外食"}})};
    // With inserts into ツール refused, the cause is reported as an engine failure, and the password,
    // tab list, categories and work rows all stay as before.
    EXPECT_EQ(causeOf(store::registerSettings(db(), r)), store::Failure::Cause::Engine);
    EXPECT_EQ(auth(), "A");
    EXPECT_EQ(tabs(), QStringList{"生活費"});
    EXPECT_EQ(categories("生活費"), before);
    EXPECT_EQ(tool("生活費"), "1");
    EXPECT_EQ(count("予備１"), 0);
}

TEST_F(SettingsStore, ClosingSavesThePositionAndTheFlagTogether) {
    db().execute("UPDATE 個人情報 SET フラグ = '000'");
    // Both positions and the flag 999 are written together; when the flag's update is refused, the
    // positions do not change either.
    store::closeSettings(db(), "2400", "1800.5");
    EXPECT_EQ(param("設定位置x"), "2400");
    EXPECT_EQ(param("設定位置y"), "1800.5");
    EXPECT_EQ(db().query("SELECT フラグ FROM 個人情報").text(0), "999");

    db().execute("UPDATE 個人情報 SET フラグ = '000'");
    refuseWrites("個人情報", "UPDATE");
    EXPECT_THROW(store::closeSettings(db(), "1", "2"), db::DbError);
    EXPECT_EQ(param("設定位置x"), "2400");
    EXPECT_EQ(param("設定位置y"), "1800.5");
}

} // namespace
