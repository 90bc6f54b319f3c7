/*
 * Builds two tabs holding the same five entries around the 26th of November and December 2026: one
 * closes monthly on the 26th, the other has no closing. It then opens the main window on
 * 2026-12-13. Each test compares the period caption and the total on the panel with the month
 * labels and the grid that the list window shows for the same tab. The list window is opened
 * through the main window's button, so it starts on whichever tab is current there.
 * lastRunningTotal presses extract each time it is called, so the grid it reads always matches the
 * period chosen just before.
 */
#include "listwin/ListWindow.h"
#include "mainwin/MainWindow.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TabStrip.h"
#include "tests/mainwin/WindowTest.h"
#include <QTest>

// The totals panel and the list window count the same months: a tab that
// closes on the 26th (a payday) and one that keeps calendar months.
namespace names = mainwin::names;
namespace listnames = listwin::names;

namespace {

// The shared setup adds the data and opens the window. A failed open stops the test before the
// helpers use form.
class PeriodsAgree : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        clearBooks();
        addTab("給料日");
        addCategory("給料日", "食費", 99, 99, false, true);
        setClosingDay("給料日", "26");
        addTab("暦");
        addCategory("暦", "食費");
        for (const char* tab : {"給料日", "暦"}) {
            addEntry("20261125", tab, "食費", "前の締め", 1);
            addEntry("20261126", tab, "食費", "締め日", 20);
            addEntry("20261201", tab, "食費", "月初", 300);
            addEntry("20261225", tab, "食費", "締めの前日", 4000);
            addEntry("20261226", tab, "食費", "次の締め", 50000);
        }
        // On 2026-12-13 the 26th-closing tab is in 11/26–12/25, which takes 20 + 300 + 4000 =
        // 4320.
        ui::Clock::set(QDateTime(QDate(2026, 12, 13), QTime(20, 0)));
        form = MainWindow::open();
        ASSERT_NE(form, nullptr);
    }

    template <class C>
    static C* in(QWidget* w, const char* name) { return control<C>(w, QLatin1String(name)); }
    QString caption() const { return control<ui::Label>(form, names::kPeriodCaption)->text(); }
    QString panelTotal() const { return control<ui::Label>(form, names::panelTotal(0))->text(); }
    // "一覧表示", then "データ抽出" on what the list window chose itself.
    QWidget* openList() {
        QTest::mouseClick(in<ui::CommandButton>(form, names::kListButton), Qt::LeftButton);
        QWidget* list = window(listnames::kWindow);
        EXPECT_NE(list, nullptr);
        return list;
    }
    // Presses extract, then reads column 4 of the second-to-last grid row, which the tests compare
    // with the panel total.
    static QString lastRunningTotal(QWidget* list) {
        QTest::mouseClick(in<ui::CommandButton>(list, listnames::kExtractButton), Qt::LeftButton);
        auto* grid = in<ui::FlexGrid>(list, listnames::kGrid);
        return grid->text(grid->rowCount() - 2, 4);
    }

    MainWindow* form = nullptr;
};

TEST_F(PeriodsAgree, MonthlyClosingListsThePanelsAccountingMonths) {
    EXPECT_EQ(caption(), "11/26～12/25");
    EXPECT_EQ(panelTotal(), "4,320");

    QWidget* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(in<ui::ComboBox>(list, listnames::kTabChooser)->currentText(), "給料日");
    EXPECT_EQ(in<ui::Label>(list, listnames::kThisMonthDates)->text(), "11/26～12/25");
    EXPECT_EQ(in<ui::Label>(list, listnames::kLastMonthDates)->text(), "10/26～11/25");
    EXPECT_EQ(lastRunningTotal(list), panelTotal());
    // The previous month (10/26–11/25) holds only the 11/25 entry of 1.
    QTest::mouseClick(in<QWidget>(list, listnames::kLastMonth), Qt::LeftButton);
    EXPECT_EQ(lastRunningTotal(list), "1");

    // Another tab chosen in the list shows its own months.
    in<ui::ComboBox>(list, listnames::kTabChooser)->setCurrentText("暦");
    EXPECT_EQ(in<ui::Label>(list, listnames::kThisMonthDates)->text(), "12/1～12/31");
    EXPECT_EQ(in<ui::Label>(list, listnames::kLastMonthDates)->text(), "11/1～11/30");
    list->close();
    EXPECT_TRUE(ui::MessageBox::history().empty()) << ui::MessageBox::lastText().toStdString();
}

// Without monthly closing, the panel sums all time: 1 + 20 + 300 + 4000 + 50000 = 54321.
TEST_F(PeriodsAgree, WithoutClosingTheListKeepsCalendarMonths) {
    auto* tabs = control<ui::TabStrip>(form, names::kTabStrip);
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_EQ(form->currentTab(), "暦");
    EXPECT_EQ(caption(), "全期間");
    EXPECT_EQ(panelTotal(), "54,321");

    QWidget* list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(in<ui::ComboBox>(list, listnames::kTabChooser)->currentText(), "暦");
    EXPECT_EQ(in<ui::Label>(list, listnames::kThisMonthDates)->text(), "12/1～12/31");
    // The list keeps to calendar December: 300 + 4000 + 50000 = 54300.
    EXPECT_EQ(lastRunningTotal(list), "54,300");
    list->close();
}

} // namespace
