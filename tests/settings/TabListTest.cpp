/*
 * Tests the tab page of the settings window: adding, renaming, deleting and moving rows of the tab
 * grid, the questions these ask, and what registration then stores. Answers are queued before the
 * click that asks. An answer of No leaves both the grid and the work table unchanged. Renaming
 * copies the old name's stored categories and closing day into 予備１ under the new name.
 * Registration then writes those rows, while the rows stored under the old name stay.
 */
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
        // clearBooks runs first so only the listed tabs exist; an empty list leaves the grid with
        // its lone blank row.
        clearBooks();
        for (const QString& n : names) addTab(n);
        open();
        page(1);
    }
    // The answer is queued before the click because the question is asked during the click.
    void answerAndClick(ui::Answer answer, const QString& button) {
        ui::MessageBox::queueAnswers({answer});
        click(button);
    }
};

// The first add fills the lone blank row instead of appending; later adds append. Each add empties
// the name box and makes the new row current.
TEST_F(TabListTest, AddingIntoTheEmptyRowFillsIt) {
    openWith({});
    type(names::kTabNameBox, "家計");
    click(names::kAddButton);
    EXPECT_EQ(gridNames(), QStringList{"家計"});
    EXPECT_EQ(grid()->currentRow(), 0);
    EXPECT_EQ(text(names::kTabNameBox)->text(), "");
    type(names::kTabNameBox, "旅行");
    click(names::kAddButton);
    EXPECT_EQ(gridNames(), (QStringList{"家計", "旅行"}));
    EXPECT_EQ(grid()->currentRow(), 1);
    click(names::kRegisterButton);
    EXPECT_EQ(tabs(), (QStringList{"家計", "旅行"}));
}

// Deleting the only tab leaves zero rows, not a blank one, and the next add gives exactly one row.
TEST_F(TabListTest, DeletingTheOnlyTabThenAddingGivesOneRow) {
    openWith({"家計"});
    answerAndClick(ui::Answer::Yes, names::kDeleteButton);
    EXPECT_EQ(ui::MessageBox::lastText(), "'家計'を削除します。よろしいですか。");
    EXPECT_EQ(ui::MessageBox::history().back().buttons, ui::Buttons::YesNo);
    EXPECT_EQ(ui::MessageBox::history().back().title, "メッセージ");
    EXPECT_EQ(grid()->rowCount(), 0);
    type(names::kTabNameBox, "新しい帳簿");
    click(names::kAddButton);
    EXPECT_EQ(gridNames(), QStringList{"新しい帳簿"});
}

// An empty name only shows an OK message; the grid and the box stay as they were.
TEST_F(TabListTest, AddingWithAnEmptyNameOnlySaysSo) {
    openWith({"家計"});
    click(names::kAddButton);
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_EQ(ui::MessageBox::lastText(), "新規タブ名称が設定されていません。");
    EXPECT_EQ(ui::MessageBox::history().back().title, "メッセージ");
    EXPECT_EQ(ui::MessageBox::history().back().buttons, ui::Buttons::Ok);
    EXPECT_EQ(gridNames(), QStringList{"家計"});
    EXPECT_EQ(text(names::kTabNameBox)->text(), "");
}

// A duplicate name is not refused; it is appended as a second row.
TEST_F(TabListTest, ANameAlreadyListedIsAddedAgain) {
    openWith({"家計"});
    type(names::kTabNameBox, "家計");
    click(names::kAddButton);
    EXPECT_EQ(gridNames(), (QStringList{"家計", "家計"}));
}

// Rename is tried first, then delete, and both are answered No. The first message in the history
// is therefore the rename question.
TEST_F(TabListTest, AnsweringNoChangesNothing) {
    clearBooks();
    addTab("家計");
    addTab("旅行");
    addCategory("家計", "食費");
    open();
    page(1);
    type(names::kTabNameBox, "新名");
    for (const char* button : {names::kRenameButton, names::kDeleteButton}) {
        answerAndClick(ui::Answer::No, button);
        EXPECT_EQ(gridNames(), (QStringList{"家計", "旅行"})) << button;
        EXPECT_EQ(text(names::kTabNameBox)->text(), "新名");
        // An answer of No also leaves 予備１ empty, so nothing is copied for the rename.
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
    // Example: selecting row 1 of A, B, C and clicking up gives B, A, C with row 0 current,
    // because the selection follows B. Moving the top row up or the bottom row down changes
    // nothing.
    const Step steps[] = {
        {0, names::kUpButton, {"A", "B", "C"}, 0}, // top row up: nothing
        {2, names::kDownButton, {"A", "B", "C"}, 2}, // bottom row down: nothing
        {1, names::kUpButton, {"B", "A", "C"}, 0},
        {0, names::kDownButton, {"A", "B", "C"}, 1},
        {1, names::kDownButton, {"A", "C", "B"}, 2},
    };
    for (const Step& s : steps) {
        selectRow(s.row);
        click(s.button);
        EXPECT_EQ(gridNames(), s.after) << s.row << s.button;
        EXPECT_EQ(grid()->currentRow(), s.current) << s.row << s.button;
    }
}

// Deleting the middle row selects the name that followed it, C at row 1. Deleting that last row
// then selects the new last row, 0.
TEST_F(TabListTest, DeletingSelectsTheNameThatFollowedOrTheNewLast) {
    openWith({"A", "B", "C"});
    selectRow(1);
    answerAndClick(ui::Answer::Yes, names::kDeleteButton);
    EXPECT_EQ(gridNames(), (QStringList{"A", "C"}));
    EXPECT_EQ(grid()->currentRow(), 1);
    answerAndClick(ui::Answer::Yes, names::kDeleteButton);
    EXPECT_EQ(gridNames(), QStringList{"A"});
    EXPECT_EQ(grid()->currentRow(), 0);
}

// With zero rows, rename, delete, up and down neither ask anything nor change anything, even with
// a name typed.
TEST_F(TabListTest, WithNoRowsLeftTheRowButtonsDoNothing) {
    openWith({"A"});
    answerAndClick(ui::Answer::Yes, names::kDeleteButton);
    ui::MessageBox::clearHistory();
    type(names::kTabNameBox, "B");
    for (const char* button : {names::kRenameButton, names::kDeleteButton, names::kUpButton, names::kDownButton}) click(button);
    EXPECT_TRUE(ui::MessageBox::history().empty());
    EXPECT_EQ(grid()->rowCount(), 0);
}

// Renaming copies each stored category of 家計 into 予備１ under 暮らし. The copies keep the old IDs in
// order (firstId, +1, +2) and carry the closing day 25.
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
    type(names::kTabNameBox, "暮らし");
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click(names::kRenameButton);
    EXPECT_EQ(gridNames(), QStringList{"暮らし"});
    EXPECT_EQ(text(names::kTabNameBox)->text(), "暮らし");
    // Each work row reads id:name:start:end:clear:day. The clear value 1 and the day 25 come from
    // the stored rows.
    EXPECT_EQ(workRows("暮らし"),
              (QStringList{QString("%1:食費:99:99:1:25").arg(firstId), QString("%1:日用品:99:99:1:25").arg(firstId + 1),
                           QString("%1:合計:0:1:1:25").arg(firstId + 2)}));
    click(names::kRegisterButton);
    EXPECT_EQ(tabs(), QStringList{"暮らし"});
    EXPECT_EQ(categories("暮らし"), (QStringList{"食費:99:99:1", "日用品:99:99:1", "合計:0:1:1"}));
    EXPECT_EQ(tool("暮らし"), "25");
    // The old name keeps what was stored under it; entries are never renamed.
    EXPECT_EQ(categories("家計").size(), 3);
    EXPECT_EQ(tool("家計"), "25");
    EXPECT_EQ(db().query("SELECT タブ FROM データ").text(0), "家計");
}

// When 家計 has no ツール row, the copied day is a single space, and ツール gets that space on
// registration.
TEST_F(TabListTest, RenamingWithoutAStoredDayCopiesABlankDay) {
    clearBooks();
    addTab("家計");
    addCategory("家計", "食費");
    open();
    page(1);
    type(names::kTabNameBox, "暮らし");
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click(names::kRenameButton);
    EXPECT_EQ(workRows("暮らし").size(), 1);
    EXPECT_TRUE(workRows("暮らし").first().endsWith(": "));
    click(names::kRegisterButton);
    EXPECT_EQ(tool("暮らし"), " ");
}

// Only the first rename copies from the ledger. A→B copies A's one category; B→C finds nothing
// stored under B. So C gets no categories and no ツール row, and B's work rows are not stored either.
TEST_F(TabListTest, RenamingTwiceCopiesOnlyTheFirstNamesCategories) {
    clearBooks();
    addTab("A");
    addCategory("A", "食費");
    open();
    page(1);
    for (const char* next : {"B", "C"}) {
        type(names::kTabNameBox, next);
        ui::MessageBox::queueAnswers({ui::Answer::Yes});
        click(names::kRenameButton);
    }
    EXPECT_EQ(workRows("B").size(), 1);
    EXPECT_TRUE(workRows("C").isEmpty());
    click(names::kRegisterButton);
    EXPECT_EQ(tabs(), QStringList{"C"});
    EXPECT_TRUE(categories("C").isEmpty());
    EXPECT_TRUE(categories("B").isEmpty());
    EXPECT_EQ(tool("C"), "<none>");
}

// A's page is in 予備１ because it was shown, so renaming B onto A adds B's stored category to A's
// work rows. Registration stores two tabs named A, with categories 食費 then 宿.
TEST_F(TabListTest, RenamingOntoANameWithWorkRowsAddsToThem) {
    clearBooks();
    addTab("A");
    addCategory("A", "食費");
    addTab("B");
    addCategory("B", "宿");
    open();
    page(2);
    showTab("A");
    openList(names::kTabChooser); // stores A's page under A
    ASSERT_EQ(workRows("A").size(), 1);
    page(1);
    selectRow(1);
    type(names::kTabNameBox, "A");
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click(names::kRenameButton);
    EXPECT_EQ(workRows("A").size(), 2);
    click(names::kRegisterButton);
    EXPECT_EQ(tabs(), (QStringList{"A", "A"}));
    EXPECT_EQ(categories("A"), (QStringList{"食費:99:99:0", "宿:99:99:0"}));
}

// No row is picked and the name box is empty, yet rename still asks. Current row 0 (A) becomes
// blank, and its category is copied under the empty name.
TEST_F(TabListTest, RenamingToAnEmptyNameAsksAndLeavesTheRowEmpty) {
    clearBooks();
    addTab("A");
    addCategory("A", "食費");
    addTab("B");
    open();
    page(1);
    ui::MessageBox::queueAnswers({ui::Answer::Yes});
    click(names::kRenameButton);
    EXPECT_EQ(ui::MessageBox::lastText(), "タブ名称を'A'→''に変更します。よろしいですか。");
    EXPECT_EQ(gridNames(), (QStringList{"", "B"}));
    EXPECT_EQ(workRows("").size(), 1);
}

} // namespace
