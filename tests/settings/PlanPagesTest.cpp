/*
 * Exercises the budget and fixed-cost pages of the settings window through SettingsTest's typing
 * and clicking helpers. SetUp rebuilds the books as two tabs: 家計 with two ordinary categories plus
 * a 合計 line added with extra arguments, and 旅行 with one category. Every test therefore starts from
 * the same category lists. Each test shows its page by caption and picks a tab in that page's own
 * chooser. It then checks that edits stay in the window until the register button writes them,
 * reading them back through the store functions.
 */
#include "tests/settings/SettingsTest.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "settings/BudgetPage.h"
#include "settings/FixedCostPage.h"
#include "store/Budgets.h"
#include "store/FixedCosts.h"
#include <QTest>

namespace {

// The budget (予算) and fixed-cost (固定費) pages of the settings window.
class PlanPagesTest : public SettingsTest {
protected:
    // clearBooks runs first so only the categories added here exist. 合計 is added with the
    // arguments 0 and 1, and the budget test expects that line, row 2 of 家計, to get no amount box.
    void SetUp() override {
        SettingsTest::SetUp();
        clearBooks();
        addTab("家計");
        addCategory("家計", "食費");
        addCategory("家計", "日用品");
        addCategory("家計", "合計", 0, 1);
        addTab("旅行");
        addCategory("旅行", "交通費");
    }
    // Sets the strip index directly instead of clicking. If no caption matches, the index stays
    // where it was and the ASSERT fails the test; with duplicate captions the last match wins.
    void showPage(const QString& caption) {
        auto* strip = ctl<ui::TabStrip>(names::kPageStrip);
        for (int i = 0; i < strip->count(); ++i)
            if (strip->tabText(i) == caption) strip->setCurrentIndex(i);
        ASSERT_EQ(strip->tabText(strip->currentIndex()), caption);
    }
    // Opens the drop-down before choosing, as showTab does for the category page, then picks the
    // tab by exact, case-sensitive text.
    void chooseTab(const char* chooser, const QString& tab) {
        openList(QLatin1String(chooser));
        chooseText(QLatin1String(chooser), tab);
    }
    // Fills the entry fields in form order. The category must be an existing list entry because it
    // is chosen, not typed. Every other value, blanks included, is typed as given, so all checking
    // is left to the page.
    void fillFixedCost(const QString& category, const QString& purpose, const QString& amount, const QString& day,
                       const QString& every, const QString& first, const QString& last) {
        chooseText(names::kFixedCategory, category);
        type(names::kFixedPurpose, purpose);
        type(names::kFixedAmount, amount);
        type(names::kFixedDay, day);
        type(names::kFixedEvery, every);
        type(names::kFixedFirst, first);
        type(names::kFixedLast, last);
    }
};

} // namespace

// Edits on two tabs must survive switching the chooser and reach the store only on registration.
// The amount typed as 30,000 with a separator is expected back as the number 30000.
TEST_F(PlanPagesTest, BudgetsOfTwoTabsAreWrittenTogetherByRegistration) {
    open();
    showPage("予算");
    chooseTab(names::kBudgetTabChooser, "家計");
    // Only ordinary categories take a budget.
    EXPECT_EQ(ctl<ui::Label>(names::budgetCategory(0))->text(), "食費");
    EXPECT_EQ(ctl<ui::Label>(names::budgetCategory(1))->text(), "日用品");
    EXPECT_TRUE(ctl<QWidget>(names::budgetAmount(2))->isHidden());
    type(names::budgetAmount(0), "30,000");
    QTest::mouseClick(ctl<ui::CheckBox>(names::budgetCarry(0)), Qt::LeftButton);
    chooseTab(names::kBudgetTabChooser, "旅行");
    // 旅行 has its own lines, so its first amount box starts empty instead of showing the 30,000
    // typed on 家計.
    EXPECT_EQ(text(names::budgetAmount(0))->text(), "");
    type(names::budgetAmount(0), "10000");
    // Back on the first tab, its edits are still there.
    chooseTab(names::kBudgetTabChooser, "家計");
    EXPECT_EQ(text(names::budgetAmount(0))->text(), "30,000");
    EXPECT_TRUE(ctl<ui::CheckBox>(names::budgetCarry(0))->isChecked());
    // Nothing is stored yet; the edits of both tabs live only in the window until register is
    // clicked.
    EXPECT_TRUE(store::storedBudgets(db(), "家計").isEmpty());
    click(names::kRegisterButton);
    const QList<store::Budget> home = store::storedBudgets(db(), "家計");
    ASSERT_EQ(home.size(), 1);
    EXPECT_EQ(home[0].amount, 30000);
    EXPECT_TRUE(home[0].carry);
    ASSERT_EQ(store::storedBudgets(db(), "旅行").size(), 1);
    EXPECT_EQ(store::storedBudgets(db(), "旅行")[0].amount, 10000);
}

// A negative amount on one line must abort the whole registration. The message names the page, the
// tab and the line, the window stays open, and even the tab added on the tab page is not stored.
TEST_F(PlanPagesTest, ABadBudgetIsRefusedNamingItsLineAndNothingIsWritten) {
    ui::MessageBox::setUnattended(true);
    open();
    showPage("予算");
    chooseTab(names::kBudgetTabChooser, "家計");
    type(names::budgetAmount(0), "1000");
    // Row index 1 is reported as 2行目 in the message, so lines are counted from one.
    type(names::budgetAmount(1), "-5");
    page(1);
    type(names::kTabNameBox, "新しいタブ");
    click(names::kAddButton);
    click(names::kRegisterButton);
    EXPECT_EQ(ui::MessageBox::lastText(), "予算にマイナスの金額は設定できません（予算、タブ「家計」の2行目）。");
    EXPECT_TRUE(isOpen());
    EXPECT_TRUE(store::storedBudgets(db(), "家計").isEmpty());
    EXPECT_EQ(tabs(), (QStringList{"家計", "旅行"}));
}

// Walks the fixed-cost list through one add, two refused adds, a change and a delete, then
// registers. Only the one changed line may be stored, with its text normalised.
TEST_F(PlanPagesTest, FixedCostsAreAddedChangedAndDeletedOnThePageAndWrittenByRegistration) {
    ui::MessageBox::setUnattended(true);
    open();
    showPage("固定費");
    chooseTab(names::kFixedTabChooser, "家計");
    openList(names::kFixedCategory);
    // The category list starts with a blank entry and holds only 食費 and 日用品, so 合計 is not offered.
    EXPECT_EQ(listOf(names::kFixedCategory), (QStringList{"", "食費", "日用品"}));
    // The day may be 月末 instead of a number, and the first month typed as 2024/1 is later shown as
    // 2024/01.
    fillFixedCost("日用品", "水道", "4000", "月末", "2", "2024/1", "");
    click(names::kFixedAdd);
    // Day 32 is out of range, so this add is refused. The message calls it the 2行目 because one
    // line already exists.
    fillFixedCost("食費", "米", "5,000", "32", "1", "2024/01", "");
    click(names::kFixedAdd);
    EXPECT_EQ(ui::MessageBox::lastText(), "日は1から31まで、または「月末」で入力してください（2行目）。");
    type(names::kFixedDay, "15");
    // With the day fixed to 15, an end month before the 2024/01 start is the next refusal.
    type(names::kFixedLast, "2023/12");
    click(names::kFixedAdd);
    EXPECT_EQ(ui::MessageBox::lastText(), "終了月が開始月より前です（2行目）。");
    type(names::kFixedLast, "2024/12");
    click(names::kFixedAdd);
    // The first added line sits at row 1. Column 0 holds the category, column 2 the amount and
    // column 5 the first month.
    auto* list = ctl<ui::FlexGrid>(names::kFixedList);
    EXPECT_EQ(list->text(1, 0), "日用品");
    EXPECT_EQ(list->text(1, 5), "2024/01");
    EXPECT_EQ(list->text(2, 2), "5,000");
    // The first line chosen shows in the fields, is changed, and the second deleted.
    list->setCurrentIndex(list->model()->index(1, 0));
    EXPECT_EQ(text(names::kFixedPurpose)->text(), "水道");
    type(names::kFixedAmount, "4,200");
    click(names::kFixedChange);
    list->setCurrentIndex(list->model()->index(2, 0));
    click(names::kFixedDelete);
    // After row 2 is deleted, reading that row gives empty text.
    EXPECT_EQ(list->text(2, 0), "");
    EXPECT_TRUE(store::storedFixedCosts(db(), "家計").isEmpty());
    click(names::kRegisterButton);
    // The amount is stored as text without the separator, so 4,200 becomes 4200. The blank end
    // month stays blank, and the day stays the word 月末.
    const QList<store::FixedCostLine> stored = store::storedFixedCosts(db(), "家計");
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].purpose, "水道");
    EXPECT_EQ(stored[0].amount, "4200");
    EXPECT_EQ(stored[0].day, "月末");
    EXPECT_EQ(stored[0].every, "2");
    EXPECT_EQ(stored[0].first, "2024/01");
    EXPECT_EQ(stored[0].last, "");
}
