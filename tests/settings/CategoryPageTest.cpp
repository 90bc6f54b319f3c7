/*
 * Drives page 2 of the settings window, where a tab's categories are edited in twenty name lines
 * with range choosers and a closing-day chooser. seed rebuilds the books with tab 家計; openOn opens
 * the window on page 2 and shows a tab. Choosing a tab loads its stored rows. Opening the tab
 * chooser copies the current page into a work table, from which registration writes category rows
 * and the tab's closing-day tool value. Stored rows read as name:start:end:flag, where 99 marks no
 * bound and a bound is the zero-based line it names. The closing day stores " " for the empty
 * entry, "-1" for no entry, else its number.
 */
#include "tests/settings/SettingsTest.h"
#include "platform/db/Connection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include <QTest>

namespace {

class CategoryPageTest : public SettingsTest {
protected:
    // A tab "家計" with the given categories (no range) and closing day.
    void seed(const QStringList& names, const QString& day = "1") {
        clearBooks();
        addTab("家計");
        for (const QString& n : names) addCategory("家計", n);
        // A null day skips setClosingDay, so the tab has no tool row at all.
        if (!day.isNull()) setClosingDay("家計", day);
    }
    void openOn(const QString& tab) {
        open();
        page(2);
        showTab(tab);
    }
    QStringList lineNames() const {
        QStringList out;
        // Always reads all twenty lines, so empty lines show as "".
        for (int i = 0; i < 20; ++i) out << text(names::lineName(i))->text();
        return out;
    }
    ui::CheckBox* monthlyClosingCheck() const { return ctl<ui::CheckBox>(names::kMonthlyClosingCheck); }
};

TEST_F(CategoryPageTest, ChoosingATabLoadsItsStoredSettings) {
    clearBooks();
    addTab("家計");
    // Blanks around a stored name are dropped on loading, as the line name 食費 shows.
    addCategory("家計", " 食費 ", 99, 99, false, true);
    addCategory("家計", "日用品", 99, 99, false, true);
    addCategory("家計", "合計", 0, 1, false, true);
    setClosingDay("家計", "25");
    open();
    page(2);
    // The page opens with no tab shown until one is chosen.
    EXPECT_EQ(combo(names::kTabChooser)->currentText(), "");
    showTab("家計");
    EXPECT_EQ(lineNames().mid(0, 4), (QStringList{"食費", "日用品", "合計", ""}));
    EXPECT_EQ(combo(names::rangeStart(2))->currentText(), "食費");
    EXPECT_EQ(combo(names::rangeEnd(2))->currentText(), "日用品");
    // A 99 start loads with no entry selected.
    EXPECT_EQ(combo(names::rangeStart(0))->currentIndex(), -1);
    EXPECT_TRUE(monthlyClosingCheck()->isChecked());
    EXPECT_EQ(combo(names::kClosingDayChooser)->currentText(), "25");
}

TEST_F(CategoryPageTest, OpeningTheChooserStoresThePageAndListsTheGridsNames) {
    seed({"食費", "日用品"});
    open();
    page(1);
    type(names::kTabNameBox, "旅行");
    click(names::kAddButton);
    page(2);
    showTab("家計");
    type(names::lineName(2), "娯楽費");
    choose(names::kClosingDayChooser, 0);
    QTest::mouseClick(monthlyClosingCheck(), Qt::LeftButton);
    openList(names::rangeStart(2));
    choose(names::rangeStart(2), 2);
    openList(names::kTabChooser);
    EXPECT_EQ(listOf(names::kTabChooser), (QStringList{"家計", "旅行"}));
    EXPECT_EQ(combo(names::kTabChooser)->currentText(), "");
    // Opening the tab chooser has stored the page. The new line 娯楽費 has start 1, and every row's
    // flag is 1 because the monthly check was clicked.
    EXPECT_EQ(workRows("家計"), (QStringList{"1:食費:99:99:1: ", "2:日用品:99:99:1: ", "3:娯楽費:1:99:1: "}));
    // A tab added in this opening shows an empty page.
    chooseText(names::kTabChooser, "旅行");
    EXPECT_EQ(lineNames(), QStringList(20));
    // Chosen again, a tab comes back from the work table with its edits.
    showTab("家計");
    EXPECT_EQ(lineNames().mid(0, 3), (QStringList{"食費", "日用品", "娯楽費"}));
    EXPECT_EQ(combo(names::rangeStart(2))->currentText(), "日用品");
    EXPECT_TRUE(monthlyClosingCheck()->isChecked());
    // The stored blank day is not a number: no entry is selected.
    EXPECT_EQ(combo(names::kClosingDayChooser)->currentIndex(), -1);
}

TEST_F(CategoryPageTest, LinesAfterTheFirstEmptyNameAreNotStored) {
    seed({"食費", "日用品"});
    openOn("家計");
    type(names::lineName(3), "娯楽費");
    click(names::kRegisterButton);
    EXPECT_EQ(categories("家計"), (QStringList{"食費:99:99:0", "日用品:99:99:0"}));
}

TEST_F(CategoryPageTest, EmptyingEveryNameKeepsTheStoredCategories) {
    clearBooks();
    addTab("家計");
    addCategory("家計", "食費", 99, 99, false, true);
    addCategory("家計", "日用品", 99, 99, false, true);
    setClosingDay("家計", "20");
    openOn("家計");
    // Emptying every name leaves an empty work table. Registration then keeps the stored rows and
    // the stored day 20 instead of deleting them.
    type(names::lineName(0), "");
    type(names::lineName(1), "");
    QTest::mouseClick(monthlyClosingCheck(), Qt::LeftButton);
    openList(names::kTabChooser);
    EXPECT_TRUE(workRows("家計").isEmpty());
    click(names::kRegisterButton);
    EXPECT_EQ(categories("家計"), (QStringList{"食費:99:99:1", "日用品:99:99:1"}));
    EXPECT_EQ(tool("家計"), "20");
}

// The day chooser: the empty entry stores " ", no entry "-1", a day its number.
TEST_F(CategoryPageTest, TheClosingDayIsStoredAsChosen) {
    struct Case {
        int index;
        const char* stored;
    };
    for (const Case& c : {Case{0, " "}, Case{-1, "-1"}, Case{15, "15"}, Case{31, "31"}}) {
        SCOPED_TRACE(c.index);
        seed({"食費"}, "1");
        openOn("家計");
        if (c.index >= 0) {
            openList(names::kClosingDayChooser);
            choose(names::kClosingDayChooser, c.index);
        } else {
            // Index -1 is the chooser's state when a tab has no tool row, as in the next test.
            combo(names::kClosingDayChooser)->setCurrentIndex(-1); // as after the window opens
        }
        click(names::kRegisterButton);
        settle();
        EXPECT_EQ(tool("家計"), c.stored);
    }
}

TEST_F(CategoryPageTest, NoDaySelectedAfterOpeningIsStoredAsMinusOne) {
    seed({"食費"}, QString()); // categories but no ツール row
    openOn("家計");
    EXPECT_EQ(combo(names::kClosingDayChooser)->currentIndex(), -1);
    click(names::kRegisterButton);
    EXPECT_EQ(tool("家計"), "-1");
}

TEST_F(CategoryPageTest, StoredDaysLoadAsEntries) {
    struct Case {
        const char* stored;
        int index;
    };
    // Blanks around a stored number are ignored (" 12 " loads as 12). "-1" and " " load with
    // nothing selected.
    for (const Case& c : {Case{"7", 7}, Case{" 12 ", 12}, Case{"-1", -1}, Case{" ", -1}}) {
        SCOPED_TRACE(c.stored);
        seed({"食費"}, c.stored);
        openOn("家計");
        EXPECT_EQ(combo(names::kClosingDayChooser)->currentIndex(), c.index);
        // The window is deleted each round so the next openOn starts fresh.
        delete form.data();
    }
}

// Change: loading a tab resets the day chooser, so a tab without a day never
// shows, and then stores, the previous tab's day.
TEST_F(CategoryPageTest, LoadingATabResetsTheDayChooser) {
    seed({"食費"}, "10");
    addTab("旅行");
    addCategory("旅行", "宿");
    setClosingDay("旅行", " ");
    addTab("車");
    addCategory("車", "燃料");
    openOn("家計");
    EXPECT_EQ(combo(names::kClosingDayChooser)->currentText(), "10");
    for (const char* tab : {"旅行", "車"}) {
        showTab(tab);
        EXPECT_EQ(combo(names::kClosingDayChooser)->currentIndex(), -1) << tab;
    }
    click(names::kRegisterButton);
    // Both were stored with no day chosen, never with 家計's 10.
    EXPECT_EQ(tool("旅行"), "-1");
    EXPECT_EQ(tool("車"), "-1");
    EXPECT_EQ(tool("家計"), "10");
}

TEST_F(CategoryPageTest, AChooserOpenedAndClosedWithoutAChoiceLeavesNoTabShown) {
    seed({"食費"});
    openOn("家計");
    type(names::lineName(1), "日用品");
    openList(names::kTabChooser);
    EXPECT_EQ(combo(names::kTabChooser)->currentText(), "");
    // Two rows were stored when the chooser opened, which then shows no tab.
    EXPECT_EQ(workRows("家計").size(), 2);
    // Edits made now belong to no tab: neither a later opening nor registration stores them.
    type(names::lineName(2), "娯楽費");
    openList(names::kTabChooser);
    EXPECT_EQ(workRows("家計").size(), 2);
    click(names::kRegisterButton);
    EXPECT_EQ(categories("家計"), (QStringList{"食費:99:99:0", "日用品:99:99:0"}));
}

TEST_F(CategoryPageTest, ARangeChooserOffersTheNonEmptyLinesAboveEachTime) {
    seed({"食費", "日用品"});
    openOn("家計");
    type(names::lineName(3), "娯楽費");
    for (int time = 0; time < 3; ++time) {
        openList(names::rangeStart(4));
        EXPECT_EQ(listOf(names::rangeStart(4)), (QStringList{"", "食費", "日用品", "娯楽費"}));
    }
    openList(names::rangeEnd(0));
    EXPECT_EQ(listOf(names::rangeEnd(0)), QStringList{""});
}

TEST_F(CategoryPageTest, BoundsAreStoredAsLineNumbersIndependently) {
    seed({"食費", "日用品", "住居費"});
    openOn("家計");
    type(names::lineName(3), "合計");
    type(names::lineName(4), "小計");
    openList(names::rangeStart(3));
    choose(names::rangeStart(3), 3); // start at line 2, no end
    openList(names::rangeStart(4));
    choose(names::rangeStart(4), 2); // start after end
    openList(names::rangeEnd(4));
    // Start 1 (日用品) and end 0 (食費) are stored as chosen, even with start after end.
    choose(names::rangeEnd(4), 1);
    click(names::kRegisterButton);
    EXPECT_EQ(categories("家計"),
              (QStringList{"食費:99:99:0", "日用品:99:99:0", "住居費:99:99:0", "合計:2:99:0", "小計:1:0:0"}));
}

TEST_F(CategoryPageTest, AStoredStartStillNamesItsLineAfterANameAboveChanges) {
    clearBooks();
    addTab("家計");
    for (const char* n : {"食費", "日用品", "住居費", "通信費"}) addCategory("家計", n);
    addCategory("家計", "合計", 2, 3);
    setClosingDay("家計", "1");
    openOn("家計");
    // Stored start 2 names 住居費.
    EXPECT_EQ(combo(names::rangeStart(4))->currentText(), "住居費");
    type(names::lineName(1), "雑貨");
    openList(names::rangeStart(4));
    EXPECT_EQ(combo(names::rangeStart(4))->currentText(), "住居費");
    type(names::lineName(2), "家賃");
    openList(names::rangeStart(4));
    EXPECT_EQ(combo(names::rangeStart(4))->currentText(), "家賃");
    click(names::kRegisterButton);
    EXPECT_EQ(categories("家計").last(), "合計:2:3:0");
    EXPECT_EQ(categories("家計").at(2), "家賃:99:99:0");
}

// The totals panel reads 開始 and 終了 of the registered rows, in ID order.
TEST_F(CategoryPageTest, RegisteredRangesAreWhatTheTotalsPanelReads) {
    seed({"食費", "日用品", "住居費"});
    openOn("家計");
    type(names::lineName(3), "生活計");
    openList(names::rangeStart(3));
    choose(names::rangeStart(3), 1);
    openList(names::rangeEnd(3));
    choose(names::rangeEnd(3), 2);
    QTest::mouseClick(monthlyClosingCheck(), Qt::LeftButton);
    openList(names::kClosingDayChooser);
    choose(names::kClosingDayChooser, 25);
    click(names::kRegisterButton);
    db::Recordset rs = db().query("SELECT カテゴリ名称,開始,終了,集約,月締め FROM カテゴリ WHERE タブ名称 = ? ORDER BY ID ;",
                                  {"家計"});
    QStringList panel;
    for (; !rs.eof(); rs.moveNext())
        panel << QString("%1:%2:%3:%4:%5").arg(rs.text(0), rs.text(1), rs.text(2), rs.text(3), rs.text(4));
    // The columns are name, start, end, 集約 and 月締め; clicking the monthly check sets 月締め to 1 on
    // every row.
    EXPECT_EQ(panel, (QStringList{"食費:99:99:0:1", "日用品:99:99:0:1", "住居費:99:99:0:1", "生活計:0:1:0:1"}));
    EXPECT_EQ(tool("家計"), "25");
}

TEST_F(CategoryPageTest, NamesAreStoredWithoutSurroundingBlanks) {
    seed({"食費"});
    openOn("家計");
    type(names::lineName(1), " 日用品 ");
    click(names::kRegisterButton);
    EXPECT_EQ(categories("家計"), (QStringList{"食費:99:99:0", "日用品:99:99:0"}));
}

// Change: more than twenty stored rows load the first twenty.
TEST_F(CategoryPageTest, MoreThanTwentyStoredCategoriesLoadTheFirstTwenty) {
    QStringList names;
    for (int i = 0; i < 23; ++i) names << QString("項目%1").arg(i);
    seed(names);
    openOn("家計");
    EXPECT_EQ(lineNames(), names.mid(0, 20));
    click(names::kRegisterButton);
    // Only the twenty loaded rows are registered, so the three extra rows are not kept.
    EXPECT_EQ(categories("家計").size(), 20);
}

// Change: a stored bound naming no non-empty line above shows the empty entry.
TEST_F(CategoryPageTest, ABoundNamingNoLineAboveShowsTheEmptyEntry) {
    clearBooks();
    addTab("家計");
    addCategory("家計", "食費");
    addCategory("家計", "合計", 5, 1);   // start below its own line
    addCategory("家計", "小計", -3, 0);
    setClosingDay("家計", "1");
    openOn("家計");
    EXPECT_EQ(combo(names::rangeStart(1))->currentIndex(), 0);
    EXPECT_EQ(combo(names::rangeStart(1))->currentText(), "");
    EXPECT_EQ(combo(names::rangeEnd(1))->currentIndex(), 0); // line 1 is its own line, not above
    EXPECT_EQ(combo(names::rangeStart(2))->currentIndex(), 0);
    EXPECT_EQ(combo(names::rangeEnd(2))->currentText(), "食費");
    click(names::kRegisterButton);
    // Bounds shown as the empty entry are stored as 99. 小計's end 0 stays, since it names 食費.
    EXPECT_EQ(categories("家計"), (QStringList{"食費:99:99:0", "合計:99:99:0", "小計:99:0:0"}));
}

} // namespace
