/*
 * Checks that the list window's chart button opens a ChartWindow summing the chosen tab, category
 * and period, and that this window is destroyed along with the list. The fixture leaves two tabs,
 * two 家計 categories and three entries in January, February and March 2024.
 */
#include "tests/support/Controls.h"
#include "charts/ChartWindow.h"
#include "platform/ui/TextBox.h"
#include "tests/listwin/ListWindowTest.h"
#include <QApplication>
#include <QTest>

namespace {

class ChartButton : public ListWindowTest {
protected:
    void SetUp() override {
        ListWindowTest::SetUp();
        clearBooks();
        addTab("家計");
        addTab("事業");
        addCategory("家計", "食費");
        addCategory("家計", "日用品");
        addEntry("20240305", "家計", "食費", "a", 1000);
        addEntry("20240201", "家計", "日用品", "b", 800);
        addEntry("20240110", "家計", "食費", "c", 300);
    }
    ChartWindow* chartWindow() const { return form->findChild<ChartWindow*>(); }
};

TEST_F(ChartButton, OpensTheChartsOfTheChosenTabCategoryAndPeriod) {
    open();
    chooseTab("家計");
    click(names::kChartButton);
    ChartWindow* w = chartWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    // This month (today is 5 March 2024), day by day, every category.
    EXPECT_TRUE(w->sums().daily);
    EXPECT_EQ(w->sums().categories, QStringList({"食費", "日用品"}));
    // Only the 1000 from 5 March falls in this month; 日用品's 800 is in February.
    EXPECT_EQ(w->sums().totals, std::vector<qint64>({1000, 0}));
    w->close();
    flushDeferredDeletes();

    click(names::kGivenPeriod);
    control<ui::TextBox>(names::kFromDate)->setText("20240101");
    control<ui::TextBox>(names::kToDate)->setText("20240331");
    chooseCategory("食費");
    click(names::kChartButton);
    w = chartWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->sums().daily);
    EXPECT_EQ(w->sums().categories, QStringList({"食費"}));
    // The 食費 totals by month: January 300, February 0, March 1000.
    EXPECT_EQ(w->sums().amounts, std::vector<std::vector<qint64>>({{300, 0, 1000}}));
    // The chart window closes with the list.
    QPointer<ChartWindow> chart = w;
    form->close();
    flushDeferredDeletes();
    // A QPointer becomes null once its object is destroyed.
    EXPECT_TRUE(chart.isNull());
}

} // namespace
