#include "tests/settings/SettingsTest.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"

namespace {

class TabListTest : public SettingsTest {
protected:
    // A grid of the given tabs, on the tab page.
    void openWith(const QStringList& names) {
        clearBooks();
        for (const QString& n : names) addTab(n);
        open();
        page(1);
    }
    void answerAndClick(ui::Answer answer, const QString& button) {
        ui::MessageBox::queueAnswers({answer});
        click(button);
    }
};

TEST_F(TabListTest, AddingIntoTheEmptyRowFillsIt) {
    openWith({});
    type("Text2", "家計");
    click("Command3");
    EXPECT_EQ(gridNames(), QStringList{"家計"});
    EXPECT_EQ(grid()->Row(), 0);
    EXPECT_EQ(text("Text2")->Text(), "");
    type("Text2", "旅行");
    click("Command3");
    EXPECT_EQ(gridNames(), (QStringList{"家計", "旅行"}));
    EXPECT_EQ(grid()->Row(), 1);
    click("Command1");
    EXPECT_EQ(tabs(), (QStringList{"家計", "旅行"}));
}

TEST_F(TabListTest, DeletingTheOnlyTabThenAddingGivesOneRow) {
    openWith({"家計"});
    answerAndClick(ui::Answer::Yes, "Command4");
    EXPECT_EQ(ui::MessageBox::lastText(), "'家計'を削除します。よろしいですか。");
    EXPECT_EQ(ui::MessageBox::history().back().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui::MessageBox::history().back().title, "メッセージ");
    EXPECT_EQ(grid()->Rows(), 0);
    type("Text2", "新しい帳簿");
    click("Command3");
    EXPECT_EQ(gridNames(), QStringList{"新しい帳簿"});
}

TEST_F(TabListTest, AddingWithAnEmptyNameOnlySaysSo) {
    openWith({"家計"});
    click("Command3");
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_EQ(ui::MessageBox::lastText(), "新規タブ名称が設定されていません。");
    EXPECT_EQ(ui::MessageBox::history().back().title, "メッセージ");
    EXPECT_EQ(ui::MessageBox::history().back().buttons, ui::Buttons::Ok);
    EXPECT_EQ(gridNames(), QStringList{"家計"});
    EXPECT_EQ(text("Text2")->Text(), "");
}

TEST_F(TabListTest, ANameAlreadyListedIsAddedAgain) {
    openWith({"家計"});
    type("Text2", "家計");
    click("Command3");
    EXPECT_EQ(gridNames(), (QStringList{"家計", "家計"}));
}

TEST_F(TabListTest, AnsweringNoChangesNothing) {
    clearBooks();
    addTab("家計");
    addTab("旅行");
    addCategory("家計", "食費");
    open();
    page(1);
    type("Text2", "新名");
    for (const char* button : {"Command7", "Command4"}) {
        answerAndClick(ui::Answer::No, button);
        EXPECT_EQ(gridNames(), (QStringList{"家計", "旅行"})) << button;
        EXPECT_EQ(text("Text2")->Text(), "新名");
        EXPECT_EQ(count("予備１"), 0);
    }
    EXPECT_EQ(ui::MessageBox::history().front().text, "タブ名称を'家計'→'新名'に変更します。よろしいですか。");
    EXPECT_EQ(ui::MessageBox::history().front().buttons, ui::Buttons::YesNo);
}

TEST_F(TabListTest, MovingKeepsTheSelectionOnTheNameAndStopsAtTheEnds) {
    openWith({"A", "B", "C"});
    struct Step {
        int row;
        const char* button;
        QStringList after;
        int current;
    };
    const Step steps[] = {
        {0, "Command5", {"A", "B", "C"}, 0}, // top row up: nothing
        {2, "Command6", {"A", "B", "C"}, 2}, // bottom row down: nothing
        {1, "Command5", {"B", "A", "C"}, 0},
        {0, "Command6", {"A", "B", "C"}, 1},
        {1, "Command6", {"A", "C", "B"}, 2},
    };
    for (const Step& s : steps) {
        selectRow(s.row);
        click(s.button);
        EXPECT_EQ(gridNames(), s.after) << s.row << s.button;
        EXPECT_EQ(grid()->Row(), s.current) << s.row << s.button;
    }
}

TEST_F(TabListTest, DeletingSelectsTheNameThatFollowedOrTheNewLast) {
    openWith({"A", "B", "C"});
    selectRow(1);
    answerAndClick(ui::Answer::Yes, "Command4");
    EXPECT_EQ(gridNames(), (QStringList{"A", "C"}));
    EXPECT_EQ(grid()->Row(), 1);
    answerAndClick(ui::Answer::Yes, "Command4");
    EXPECT_EQ(gridNames(), QStringList{"A"});
    EXPECT_EQ(grid()->Row(), 0);
}

TEST_F(TabListTest, WithNoRowsLeftTheRowButtonsDoNothing) {
    openWith({"A"});
    answerAndClick(ui::Answer::Yes, "Command4");
    ui::MessageBox::clearHistory();
    type("Text2", "B");
    for (const char* button : {"Command7", "Command4", "Command5", "Command6"}) click(button);
    EXPECT_TRUE(ui::MessageBox::history().empty());
    EXPECT_EQ(grid()->Rows(), 0);
}

TEST_F(TabListTest, RenamingCarriesTheStoredCategoriesAndDay) {
    clearBooks();
    addTab("家計");
    addCategory("家計", "食費", 99, 99, false, true);
    addCategory("家計", "日用品", 99, 99, false, true);
    addCategory("家計", "合計", 0, 1, false, true);
    setClosingDay("家計", "25");
    addEntry("20240110", "家計", "食費", "昼", 800);
    const qlonglong firstId = db().query("SELECT min(ID) FROM カテゴリ").field(0).toLongLong();
    open();
    page(1);
    type("Text2", "暮らし");
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click("Command7");
    EXPECT_EQ(gridNames(), QStringList{"暮らし"});
    EXPECT_EQ(text("Text2")->Text(), "暮らし");
    EXPECT_EQ(workRows("暮らし"),
              (QStringList{QString("%1:食費:99:99:1:25").arg(firstId), QString("%1:日用品:99:99:1:25").arg(firstId + 1),
                           QString("%1:合計:0:1:1:25").arg(firstId + 2)}));
    click("Command1");
    EXPECT_EQ(tabs(), QStringList{"暮らし"});
    EXPECT_EQ(categories("暮らし"), (QStringList{"食費:99:99:1", "日用品:99:99:1", "合計:0:1:1"}));
    EXPECT_EQ(tool("暮らし"), "25");
    // The old name keeps what was stored under it; entries are never renamed.
    EXPECT_EQ(categories("家計").size(), 3);
    EXPECT_EQ(tool("家計"), "25");
    EXPECT_EQ(db().query("SELECT タブ FROM データ").text(0), "家計");
}

TEST_F(TabListTest, RenamingWithoutAStoredDayCopiesABlankDay) {
    clearBooks();
    addTab("家計");
    addCategory("家計", "食費");
    open();
    page(1);
    type("Text2", "暮らし");
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click("Command7");
    EXPECT_EQ(workRows("暮らし").size(), 1);
    EXPECT_TRUE(workRows("暮らし").first().endsWith(": "));
    click("Command1");
    EXPECT_EQ(tool("暮らし"), " ");
}

TEST_F(TabListTest, RenamingTwiceCopiesOnlyTheFirstNamesCategories) {
    clearBooks();
    addTab("A");
    addCategory("A", "食費");
    open();
    page(1);
    for (const char* next : {"B", "C"}) {
        type("Text2", next);
        ui::MessageBox::queueAnswers({ui::Answer::Yes});
        click("Command7");
    }
    EXPECT_EQ(workRows("B").size(), 1);
    EXPECT_TRUE(workRows("C").isEmpty());
    click("Command1");
    EXPECT_EQ(tabs(), QStringList{"C"});
    EXPECT_TRUE(categories("C").isEmpty());
    EXPECT_TRUE(categories("B").isEmpty());
    EXPECT_EQ(tool("C"), "<none>");
}

TEST_F(TabListTest, RenamingOntoANameWithWorkRowsAddsToThem) {
    clearBooks();
    addTab("A");
    addCategory("A", "食費");
    addTab("B");
    addCategory("B", "宿");
    open();
    page(2);
    showTab("A");
    openList("Combo1"); // stores A's page under A
    ASSERT_EQ(workRows("A").size(), 1);
    page(1);
    selectRow(1);
    type("Text2", "A");
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click("Command7");
    EXPECT_EQ(workRows("A").size(), 2);
    click("Command1");
    EXPECT_EQ(tabs(), (QStringList{"A", "A"}));
    EXPECT_EQ(categories("A"), (QStringList{"食費:99:99:0", "宿:99:99:0"}));
}

TEST_F(TabListTest, RenamingToAnEmptyNameAsksAndLeavesTheRowEmpty) {
    clearBooks();
    addTab("A");
    addCategory("A", "食費");
    addTab("B");
    open();
    page(1);
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click("Command7");
    EXPECT_EQ(ui::MessageBox::lastText(), "タブ名称を'A'→''に変更します。よろしいですか。");
    EXPECT_EQ(gridNames(), (QStringList{"", "B"}));
    EXPECT_EQ(workRows("").size(), 1);
}

} // namespace
