/*
 * Tests the main window's budget column. A tab without budgets keeps the base layout. A tab with
 * budgets widens the window by MainWindow::kBudgetColumnTwips, moves every control right of the
 * panel by the same amount and shows what is left per category. Positions are compared in twips
 * (pixels × ui::kTwipsPerPixel). Budgets are set through store::registerSettings for 生活費 only; the
 * second tab, 旅行, has none.
 */
#include "tests/support/Outcome.h"
#include "mainwin/MainWindow.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "store/SettingsStore.h"
#include "tests/mainwin/WindowTest.h"
#include <QTest>

namespace names = mainwin::names;

namespace {

class BudgetPanelTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Registration reads the settings window's work table.
        store::prepareWorkTable(db());
        ui::Clock::set(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        // A second tab without budgets.
        addTab("旅行");
        addCategory("旅行", "交通費");
    }
    void setBudgets(const QList<store::BudgetLine>& lines) {
        store::SettingsRegistration r;
        r.tabs = QStringList{"生活費", "旅行"};
        r.budgets = {{"生活費", lines}};
        r.today = QDate(2024, 3, 1);
        // An empty reason means success. A fatal assertion here returns only from this helper, so
        // the test goes on past a failed setup.
        ASSERT_EQ(reasonOf(store::registerSettings(db(), r)), QString());
    }
    static ui::Label* left(QWidget* f, int row) { return control<ui::Label>(f, names::panelLeft(row)); }
    static int twips(int px) { return px * ui::kTwipsPerPixel; }
};

} // namespace

TEST_F(BudgetPanelTest, ATabWithoutBudgetsLooksAsBefore) {
    MainWindow* f = MainWindow::open();
    ASSERT_NE(f, nullptr);
    // 8535 twips is the window's width without the column; the checks below use it as the base.
    EXPECT_EQ(twips(f->width()), 8535);
    EXPECT_EQ(twips(control<QWidget>(f, names::kRegisterButton)->x()), 6120);
    EXPECT_EQ(twips(control<QWidget>(f, names::entryCategory(0))->x()), 3120);
    EXPECT_TRUE(left(f, 0)->isHidden());
    EXPECT_TRUE(control<QWidget>(f, names::kLeftHeading)->isHidden());
}

TEST_F(BudgetPanelTest, WhatIsLeftBesideTheTotalsWithTheWindowWidenedByTheColumn) {
    // 食費 gets a budget of 30,000 and 日用品 a budget of 5,000.
    setBudgets({{"食費", "30000", false}, {"日用品", "5000", false}});
    addEntry("20240305", "生活費", "食費", "スーパー", 12000);
    addEntry("20240301", "生活費", "日用品", "洗剤", 6000);
    // The February entry is outside March, so it counts only when month 02 is chosen.
    addEntry("20240220", "生活費", "食費", "先月", 99999);
    MainWindow* f = MainWindow::open();
    ASSERT_NE(f, nullptr);
    const int column = MainWindow::kBudgetColumnTwips;
    EXPECT_EQ(twips(f->width()), 8535 + column);
    // Everything right of the panel moved by the column, keeping its layout.
    EXPECT_EQ(twips(control<QWidget>(f, names::kRegisterButton)->x()), 6120 + column);
    EXPECT_EQ(twips(control<QWidget>(f, names::kQuitButton)->x()), 6960 + column);
    EXPECT_EQ(twips(control<QWidget>(f, names::entryCategory(0))->x()), 3120 + column);
    EXPECT_EQ(twips(control<QWidget>(f, names::entryAmount(14))->x()), 7320 + column);
    EXPECT_EQ(twips(control<QWidget>(f, names::dateSelector(0))->x()), 4800 + column);
    EXPECT_EQ(twips(control<QWidget>(f, names::kTabStrip)->width()), 8295 + column);
    // The panel's total column stays put; only what lies right of the panel moves.
    EXPECT_EQ(twips(control<QWidget>(f, names::panelTotal(0))->x()), 1605);
    EXPECT_TRUE(control<QWidget>(f, names::kLeftHeading)->isVisible());

    // 30,000 − 12,000 = 18,000 for 食費; 5,000 − 6,000 = −1,000 for 日用品, shown in red.
    EXPECT_EQ(left(f, 0)->text(), "18,000");
    EXPECT_EQ(left(f, 1)->text(), "-1,000");
    EXPECT_EQ(left(f, 1)->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_NE(left(f, 0)->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(left(f, 2)->isHidden()); // 住居費 has no budget
    // 35,000 − 18,000 = 17,000. The tooltip's daily figure is 18,000 ÷ 22 ≈ 818.
    EXPECT_EQ(left(f, 10)->text(), "17,000"); // 合計 over the range
    // 10 to 31 March: 22 days, today included.
    EXPECT_EQ(left(f, 0)->toolTip(), "予算　30,000\n使用　12,000\n繰越　0\n残り　18,000\n残り1日あたり　818");

    // Another month is chosen: the column follows, the rows keep what was typed.
    control<ui::TextBox>(f, names::entryAmount(0))->setText("500");
    ui::ComboBox* month = control<ui::ComboBox>(f, names::dateSelector(1));
    month->setFocus();
    // Up moves the month from 03 to 02. 食費 then has 30,000 − 99,999 = −69,999 left, and the typed
    // amount 500 stays.
    QTest::keyClick(month, Qt::Key_Up);
    EXPECT_EQ(month->currentText(), "02");
    EXPECT_EQ(left(f, 0)->text(), "-69,999");
    EXPECT_TRUE(left(f, 0)->toolTip().endsWith("残り1日あたり　－"));
    EXPECT_EQ(control<ui::TextBox>(f, names::entryAmount(0))->text(), "500");

    // A tab without budgets: the column goes and the window is as before.
    ui::TabStrip* strip = control<ui::TabStrip>(f, names::kTabStrip);
    // Tab 1 is 旅行, which has no budgets, so the window returns to 8535 twips.
    strip->setCurrentIndex(1);
    EXPECT_EQ(twips(f->width()), 8535);
    EXPECT_EQ(twips(control<QWidget>(f, names::kRegisterButton)->x()), 6120);
    EXPECT_TRUE(left(f, 0)->isHidden());
}
