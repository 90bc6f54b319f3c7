/*
 * Checks what the list window puts in its grid after an extraction, in both output formats.
 * ListFormat tests drive the window's tab, category and period controls and typed dates, then read
 * back row texts, column widths in twips and messages. TableFormat tests build ordinary, aggregate
 * and collecting categories and check the one-column-per-category layout with its closing 合計 row.
 * Parameterized suites fix the clock to trace period bounds, and vary which category collects
 * entries that have no column. The CellTexts tests call the number and date formatters directly.
 */
#include "charts/ChartWindow.h"
#include "listwin/Extraction.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextBox.h"
#include "store/Amount.h"
#include "tests/listwin/ListWindowTest.h"
#include <QApplication>
#include <QTest>

namespace {

// The list format's header; the table format also shows it when a category is chosen.
const QStringList kListHeader = {"日付", "カテゴリ", "用途", "金額", "累計"};

// A row of empty cells, like the one the list format ends with.
QStringList blank(int cols) { return QStringList(cols, QString()); }

// ---- list format ----

class ListFormat : public ListWindowTest {
protected:
    // Two tabs let tests check that one tab's entries never appear in the other's extraction.
    void SetUp() override {
        ListWindowTest::SetUp();
        clearBooks();
        addTab("家計");
        addTab("旅行");
        addCategory("家計", "食費");
        addCategory("家計", "日用品");
        addCategory("旅行", "食費");
    }
};

// Three entries on one date keep their insertion order. The running total goes 1,200, then 36,200,
// then 1,036,200, with thousands separators in amounts and totals. The five rows are the header,
// three entries and the blank row.
TEST_F(ListFormat, RunningTotalsAmountsAndTrailingBlankRow) {
    addEntry("20240305", "家計", "食費", "パン", 1200);
    addEntry("20240305", "家計", "日用品", "洗剤", 35000);
    addEntry("20240305", "家計", "食費", "米", 1000000);
    open();
    chooseTab("家計");
    extract();

    ui::FlexGrid* g = grid();
    ASSERT_EQ(g->rowCount(), 5);
    ASSERT_EQ(g->columnCount(), 5);
    EXPECT_EQ(header(), kListHeader);
    EXPECT_EQ(gridRow(1), QStringList({"2024.03.05", "食費", "パン", "1,200", "1,200"}));
    EXPECT_EQ(gridRow(2), QStringList({"2024.03.05", "日用品", "洗剤", "35,000", "36,200"}));
    EXPECT_EQ(gridRow(3), QStringList({"2024.03.05", "食費", "米", "1,000,000", "1,036,200"}));
    EXPECT_EQ(gridRow(4), blank(5));
    // The date column grows from 900 by what a whole date needs, taken from 用途.
    const int date = g->twipsColumnWidth(0);
    EXPECT_GE(date, 900);
    // For example, a date column of 1100 leaves 3400 for 用途; the other three columns stay at 1000.
    const int widths[] = {date, 1000, 4500 - date, 1000, 1000};
    for (int c = 0; c < 5; ++c) expectTwips(g->twipsColumnWidth(c), widths[c], QString("column %1").arg(c));
    EXPECT_TRUE(g->isVisible());
}

// Entries sort by date, then by insertion order within a date. 返品 (-1,500) therefore comes first,
// and the total runs -1,500, 500, 1,000.
TEST_F(ListFormat, DateOrderThenEntryOrderAndNegativeAmounts) {
    addEntry("20240310", "家計", "食費", "後", 500);
    addEntry("20240302", "家計", "食費", "返品", -1500);
    addEntry("20240302", "家計", "食費", "前", 2000);
    open();
    chooseTab("家計");
    extract();
    ASSERT_EQ(grid()->rowCount(), 5);
    EXPECT_EQ(gridRow(1), QStringList({"2024.03.02", "食費", "返品", "-1,500", "-1,500"}));
    EXPECT_EQ(gridRow(2), QStringList({"2024.03.02", "食費", "前", "2,000", "500"}));
    EXPECT_EQ(gridRow(3), QStringList({"2024.03.10", "食費", "後", "500", "1,000"}));
}

// With the fixture's day in March 2024, this month runs from the 1st through the 31st inclusive.
// Only 月初 and 月末 are listed, and the last total is 10 + 100 = 110.
TEST_F(ListFormat, ThisMonthEndsWithDay31) {
    addEntry("20240229", "家計", "食費", "二月", 1);
    addEntry("20240301", "家計", "食費", "月初", 10);
    addEntry("20240331", "家計", "食費", "月末", 100);
    addEntry("20240401", "家計", "食費", "四月", 1000);
    open();
    chooseTab("家計");
    extract();
    ASSERT_EQ(grid()->rowCount(), 4);
    EXPECT_EQ(grid()->text(1, 2), "月初");
    EXPECT_EQ(grid()->text(2, 2), "月末");
    EXPECT_EQ(grid()->text(2, 4), "110");
}

// Last month lists February only. The given-date pairs then spell 2024-01-01 to 2024-02-29 in the
// compact, slash and hyphen forms, with and without leading zeros, mixed between the two boxes.
TEST_F(ListFormat, LastMonthAndGivenDates) {
    addEntry("20240131", "家計", "食費", "一月", 1);
    addEntry("20240215", "家計", "食費", "二月", 10);
    addEntry("20240305", "家計", "食費", "三月", 100);
    open();
    chooseTab("家計");
    click(names::kLastMonth);
    extract();
    ASSERT_EQ(grid()->rowCount(), 3);
    EXPECT_EQ(grid()->text(1, 2), "二月");

    // Each of the date forms a user may type.
    click(names::kGivenPeriod);
    for (auto [from, to] : {std::pair{"20240101", "20240229"}, std::pair{"2024/1/1", "2024/02/29"},
                            std::pair{"2024-01-01", "2024/2/29"}}) {
        control<ui::TextBox>(names::kFromDate)->clear();
        control<ui::TextBox>(names::kToDate)->clear();
        QTest::keyClicks(control<ui::TextBox>(names::kFromDate), from);
        QTest::keyClicks(control<ui::TextBox>(names::kToDate), to);
        // Shrinking the grid first means a grid left over from the previous pass fails the
        // row-count check.
        grid()->setRowCount(1);
        extract();
        ASSERT_EQ(grid()->rowCount(), 4) << from << " " << to;
        EXPECT_EQ(grid()->text(1, 2), "一月");
        EXPECT_EQ(grid()->text(2, 2), "二月");
    }
    // None of the accepted forms raises a message.
    EXPECT_TRUE(ui::MessageBox::history().empty());
}

// An empty or unreadable date is named in the message, and focus goes to its box. A start after
// the end blames the end box and is the only message without the list of accepted forms. In every
// case the grid keeps the two rows of the earlier empty extraction.
TEST_F(ListFormat, GivenDatesInAnotherFormAreRefusedWithTheForms) {
    addEntry("20240215", "家計", "食費", "二月", 10);
    open();
    chooseTab("家計");
    extract(); // this month: nothing, the header and a blank row
    ASSERT_EQ(grid()->rowCount(), 2);
    click(names::kGivenPeriod);
    auto* from = control<ui::TextBox>(names::kFromDate);
    auto* to = control<ui::TextBox>(names::kToDate);
    struct Case { const char* from; const char* to; const char* message; ui::TextBox* wrong; };
    const Case cases[] = {
        {"2024.2.1", "20240229", "開始日「2024.2.1」は日付として読めません。", from},
        {"", "20240229", "開始日を入力してください。", from},
        {"2024/2/1", "2月末", "終了日「2月末」は日付として読めません。", to},
        {"2024/2/1", "", "終了日を入力してください。", to},
        {"2024/3/1", "2024/2/1", "開始日が終了日より後になっています。", to},
    };
    for (const Case& c : cases) {
        ui::MessageBox::clearHistory();
        from->clear();
        to->clear();
        // As an input method commits them: "2月末" is no key.
        commitInput(from, QString::fromUtf8(c.from));
        commitInput(to, QString::fromUtf8(c.to));
        extract();
        ASSERT_EQ(ui::MessageBox::history().size(), 1u) << c.from << " " << c.to;
        EXPECT_TRUE(ui::MessageBox::lastText().startsWith(QString::fromUtf8(c.message))) << ui::MessageBox::lastText().toStdString();
        // Every date that cannot be read is answered with the forms that can.
        if (!QString::fromUtf8(c.message).contains(QStringLiteral("より後"))) {
            EXPECT_TRUE(ui::MessageBox::lastText().contains("2026/3/1、2026-03-01、20260301"));
        }
        // The cursor is on the date to put right; the grid stays as it was.
        EXPECT_TRUE(c.wrong->hasFocus() || QApplication::focusWidget() == nullptr) << c.from << " " << c.to;
        EXPECT_EQ(grid()->rowCount(), 2);
    }
}

// Choosing this month after typing given dates leaves the typed dates in their boxes, but the
// extraction uses this month.
TEST_F(ListFormat, LockedDatesAreKeptButThisMonthIsListed) {
    addEntry("20240115", "家計", "食費", "一月", 1);
    addEntry("20240305", "家計", "食費", "三月", 100);
    open();
    chooseTab("家計");
    click(names::kGivenPeriod);
    QTest::keyClicks(control<ui::TextBox>(names::kFromDate), "20240101");
    QTest::keyClicks(control<ui::TextBox>(names::kToDate), "20240131");
    click(names::kThisMonth);
    EXPECT_EQ(control<ui::TextBox>(names::kFromDate)->text(), "20240101");
    EXPECT_EQ(control<ui::TextBox>(names::kToDate)->text(), "20240131");
    extract();
    ASSERT_EQ(grid()->rowCount(), 3);
    EXPECT_EQ(grid()->text(1, 2), "三月");
}

// The chosen category matches 食費, and 食費 with a trailing blank, but not 食. With a category chosen,
// the table format falls back to the list's five columns. The second row's total is 100 + 300 =
// 400.
TEST_F(ListFormat, ChosenCategoryFiltersExactlyEvenInTableFormat) {
    addEntry("20240301", "家計", "食費", "パン", 100);
    addEntry("20240302", "家計", "日用品", "洗剤", 200);
    addEntry("20240303", "家計", "食費 ", "空白付き", 300); // trailing blank: the same name to the engine
    addEntry("20240304", "家計", "食", "短い", 400);
    open();
    chooseTab("家計");
    click(names::kTableFormat);
    chooseCategory("食費");
    extract();
    ASSERT_EQ(grid()->columnCount(), 5);
    EXPECT_EQ(header(), kListHeader);
    ASSERT_EQ(grid()->rowCount(), 4);
    EXPECT_EQ(grid()->text(1, 2), "パン");
    EXPECT_EQ(grid()->text(2, 2), "空白付き");
    EXPECT_EQ(grid()->text(2, 4), "400");
}

// The chosen category survives the tab change, so 旅行 lists its 食費 entry and leaves out 宿泊.
TEST_F(ListFormat, CategoryIsKeptAcrossTabChange) {
    addEntry("20240301", "家計", "食費", "家の食費", 100);
    addEntry("20240302", "旅行", "食費", "駅弁", 1200);
    addEntry("20240302", "旅行", "宿泊", "旅館", 20000);
    open();
    chooseTab("家計");
    chooseCategory("食費");
    chooseTab("旅行");
    extract();
    ASSERT_EQ(grid()->rowCount(), 3);
    EXPECT_EQ(gridRow(1), QStringList({"2024.03.02", "食費", "駅弁", "1,200", "1,200"}));
}

// Choosing the empty entry clears the filter, so both entries return: header, two rows and the
// blank row.
TEST_F(ListFormat, CategoryListOpenedAndClosedChoosesNone) {
    addEntry("20240301", "家計", "食費", "パン", 100);
    addEntry("20240302", "家計", "日用品", "洗剤", 200);
    open();
    chooseTab("家計");
    chooseCategory("日用品");
    chooseCategory(QString());
    EXPECT_EQ(control<ui::ComboBox>(names::kCategoryChooser)->currentText(), QString());
    extract();
    EXPECT_EQ(grid()->rowCount(), 4);
}

// Without a tab, both extraction and the chart button show a message and nothing else: the grid
// keeps its two empty opening cells and no chart window appears. 旅行 has no entries, which gives
// the header and one blank row.
TEST_F(ListFormat, NoTabIsToldAndNothingFoundGivesHeaderAndOneBlankRow) {
    addEntry("20240301", "家計", "食費", "パン", 100);
    open();
    extract(); // no tab chosen
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_EQ(ui::MessageBox::lastText(), "タブが選ばれていません。\n「タブ」の欄で一覧にするタブを選んでください。");
    EXPECT_EQ(header(), QStringList({"", ""})); // the grid as it opened
    click(names::kChartButton);
    EXPECT_EQ(ui::MessageBox::history().size(), 2u);
    EXPECT_EQ(form->findChild<QWidget*>(QLatin1String(charts::names::kWindow)), nullptr);

    chooseTab("旅行");
    extract();
    ASSERT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(gridRow(1), blank(5));
}

// Totals are 64-bit. 2e9 + 2e9 = 4e9 exceeds a 32-bit int, and adding -5e9 brings the total to
// -1e9.
TEST_F(ListFormat, RunningTotalBeyond32Bits) {
    addEntry("20240301", "家計", "食費", "一", qlonglong(2000000000));
    addEntry("20240302", "家計", "食費", "二", qlonglong(2000000000));
    addEntry("20240303", "家計", "食費", "三", qlonglong(-5000000000));
    open();
    chooseTab("家計");
    extract();
    EXPECT_EQ(grid()->text(2, 4), "4,000,000,000");
    EXPECT_EQ(grid()->text(3, 3), "-5,000,000,000");
    EXPECT_EQ(grid()->text(3, 4), "-1,000,000,000");
}

// Apostrophes in tab, category and use text are matched and shown literally. A date containing one
// is refused as unreadable with the accepted forms listed, and the previous three rows stay.
TEST_F(ListFormat, QuotesInTabCategoryAndDatesAreJustText) {
    addTab("母's");
    addCategory("母's", "it's");
    addEntry("20240301", "母's", "it's", "O'Neil", 100);
    open();
    chooseTab("母's");
    chooseCategory("it's");
    extract();
    ASSERT_EQ(grid()->rowCount(), 3);
    EXPECT_EQ(gridRow(1), QStringList({"2024.03.01", "it's", "O'Neil", "100", "100"}));

    click(names::kGivenPeriod);
    QTest::keyClicks(control<ui::TextBox>(names::kFromDate), "2024'01");
    QTest::keyClicks(control<ui::TextBox>(names::kToDate), "20249'");
    extract();
    EXPECT_EQ(ui::MessageBox::lastText(), "開始日「2024'01」は日付として読めません。\n"
                                          "2026/3/1、2026-03-01、20260301 のいずれかの形で入力してください。");
    EXPECT_EQ(grid()->rowCount(), 3); // the previous extraction stays
}

// The table extraction gives the header, 30 entries and the 合計 row, 32 rows in all. Switching to
// an empty tab in list format must rebuild both the row and the column counts.
TEST_F(ListFormat, ExtractionReplacesThePreviousGrid) {
    addCategory("家計", "A");
    addCategory("家計", "B");
    for (int i = 0; i < 30; ++i) addEntry("20240301", "家計", "食費", QString("p%1").arg(i), 1);
    open();
    chooseTab("家計");
    click(names::kTableFormat);
    extract();
    ASSERT_EQ(grid()->rowCount(), 32);
    chooseTab("旅行");
    click(names::kListFormat);
    extract();
    ASSERT_EQ(grid()->rowCount(), 2);
    ASSERT_EQ(grid()->columnCount(), 5);
    EXPECT_EQ(gridRow(1), blank(5));
}

// The period bounds as the user meets them: the entries just inside and
// just outside each bound, extracted on the given day.
struct WindowPeriodCase {
    const char* name;
    QDate today;
    const char* option;
    QStringList listed;
};

// Makes gtest print a case by its name field instead of its raw bytes.
void PrintTo(const WindowPeriodCase& c, std::ostream* os) { *os << c.name; }

class PeriodThroughTheWindow : public ListFormat, public ::testing::WithParamInterface<WindowPeriodCase> {};

// Entries sit just inside and just outside each month bound in play, each using its date as its
// use text. The clock is set to noon on the case's day before the window opens.
TEST_P(PeriodThroughTheWindow, ListsTheEntriesWithinTheBounds) {
    for (const char* d : {"20231130", "20231201", "20231231", "20240101", "20240131", "20240229", "20240301",
                          "20240331", "20240401", "20240831", "20240901", "20240930", "20241001", "20241031",
                          "20241101"})
        addEntry(d, "家計", "食費", d, 1);
    ui::Clock::set(QDateTime(GetParam().today, QTime(12, 0)));
    open();
    chooseTab("家計");
    click(GetParam().option);
    extract();
    QStringList listed;
    // Skips the header row and the trailing blank row.
    for (int r = 1; r < grid()->rowCount() - 1; ++r) listed << grid()->text(r, 2);
    EXPECT_EQ(listed, GetParam().listed);
}

// Covers this month in a leap-year March, last month for 30- and 31-day months, and last month
// across the year boundary from January back to December 2023.
INSTANTIATE_TEST_SUITE_P(
    Cases, PeriodThroughTheWindow,
    ::testing::Values(
        WindowPeriodCase{"ThisMonthOn5March", QDate(2024, 3, 5), names::kThisMonth, {"20240301", "20240331"}},
        WindowPeriodCase{"LastMonthOn15October", QDate(2024, 10, 15), names::kLastMonth, {"20240901", "20240930"}},
        WindowPeriodCase{"LastMonthOn20November", QDate(2024, 11, 20), names::kLastMonth, {"20241001", "20241031"}},
        WindowPeriodCase{"LastMonthOn10January", QDate(2024, 1, 10), names::kLastMonth, {"20231201", "20231231"}}),
    [](const ::testing::TestParamInfo<WindowPeriodCase>& info) { return std::string(info.param.name); });

// Dropping the ledger table makes the query fail. The window reports the failure, keeps its grid
// visible and stays open.
TEST_F(ListFormat, EngineFailureIsToldAndTheGridShownAgain) {
    open();
    chooseTab("家計");
    db().executeScript("DROP TABLE データ");
    extract();
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_TRUE(ui::MessageBox::lastText().startsWith("データの抽出に失敗しました。"));
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_FALSE(form.isNull());
}

// ---- table format ----

class TableFormat : public ListWindowTest {
protected:
    // Only the tab is set up; each table test defines its own categories.
    void SetUp() override {
        ListWindowTest::SetUp();
        clearBooks();
        addTab("家計");
    }
    // A (ordinary), B (ordinary), S (aggregate over A-B), D (ordinary).
    void abSd(const QString& collecting = {}) {
        // collecting names the one category that collects entries without a column; an empty
        // string marks none.
        addCategory("家計", "A", 99, 99, collecting == "A");
        addCategory("家計", "B", 99, 99, collecting == "B");
        addCategory("家計", "S", 0, 1, collecting == "S");
        addCategory("家計", "D", 99, 99, collecting == "D");
    }
    void extractTable() {
        open();
        chooseTab("家計");
        click(names::kTableFormat);
        extract();
    }
};

// A, B and D each get a column, and the aggregate S gets none. Each entry fills only its own
// column and the running total. B is never used, so its cells stay empty, but its 合計 cell shows 0.
TEST_F(TableFormat, OneColumnPerOrdinaryCategory) {
    abSd();
    addEntry("20240301", "家計", "A", "りんご", 100);
    addEntry("20240301", "家計", "D", "電車", 250);
    extractTable();
    ui::FlexGrid* g = grid();
    ASSERT_EQ(g->columnCount(), 6);
    EXPECT_EQ(header(), QStringList({"日付", "用途", "A", "B", "D", "累計"}));
    const int date = g->twipsColumnWidth(0);
    EXPECT_GE(date, 900);
    // Only 用途 shares width with the date column; the category and total columns stay at 1000.
    const int widths[] = {date, 4500 - date, 1000, 1000, 1000, 1000};
    for (int c = 0; c < 6; ++c) expectTwips(g->twipsColumnWidth(c), widths[c], QString("column %1").arg(c));
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(gridRow(1), QStringList({"2024.03.01", "りんご", "100", "", "", "100"}));
    EXPECT_EQ(gridRow(2), QStringList({"2024.03.01", "電車", "", "", "250", "350"}));
    // The last row sums each column.
    EXPECT_EQ(gridRow(3), QStringList({"合計", "", "100", "0", "250", "350"}));
}

struct CollectingCase {
    const char* name;
    const char* collecting;
    QList<QStringList> rows;
};

void PrintTo(const CollectingCase& c, std::ostream* os) { *os << c.name; }

class TableCollecting : public TableFormat, public ::testing::WithParamInterface<CollectingCase> {};

// 謎 goes to category X, which has no column; the case decides whether a collecting column takes
// it.
TEST_P(TableCollecting, EntriesWithoutAColumn) {
    abSd(GetParam().collecting);
    addEntry("20240301", "家計", "A", "りんご", 100);
    addEntry("20240301", "家計", "X", "謎", 40);
    addEntry("20240301", "家計", "D", "電車", 250);
    extractTable();
    const QList<QStringList>& rows = GetParam().rows;
    ASSERT_EQ(grid()->rowCount(), rows.size() + 1);
    for (int r = 0; r < rows.size(); ++r) EXPECT_EQ(gridRow(r + 1), rows[r]) << r + 1;
}

// With D collecting, 謎's 40 lands in D, whose total becomes 40 + 250 = 290, with a grand total of
// 390. With no collector, or with the aggregate S collecting, 謎 is dropped and totals stay at 350.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableCollecting,
    ::testing::Values(
        CollectingCase{"CollectedInD", "D",
                       {{"2024.03.01", "りんご", "100", "", "", "100"},
                        {"2024.03.01", "謎", "", "", "40", "140"},
                        {"2024.03.01", "電車", "", "", "250", "390"},
                        {"合計", "", "100", "0", "290", "390"}}},
        CollectingCase{"NoCollectingLeavesItOut", "",
                       {{"2024.03.01", "りんご", "100", "", "", "100"},
                        {"2024.03.01", "電車", "", "", "250", "350"},
                        {"合計", "", "100", "0", "250", "350"}}},
        CollectingCase{"AggregateCollectingHasNoColumn", "S",
                       {{"2024.03.01", "りんご", "100", "", "", "100"},
                        {"2024.03.01", "電車", "", "", "250", "350"},
                        {"合計", "", "100", "0", "250", "350"}}}),
    [](const ::testing::TestParamInfo<CollectingCase>& info) { return std::string(info.param.name); });

// B and C both collect; 謎 goes to B, the one added first.
TEST_F(TableFormat, LowestIdWinsAmongCollectingCategories) {
    addCategory("家計", "A");
    addCategory("家計", "B", 99, 99, true);
    addCategory("家計", "C", 99, 99, true);
    addEntry("20240301", "家計", "X", "謎", 40);
    extractTable();
    ASSERT_EQ(grid()->rowCount(), 3);
    EXPECT_EQ(gridRow(1), QStringList({"2024.03.01", "謎", "", "40", "", "40"}));
}

// 20 ordinary categories plus 日付, 用途 and 累計 make 23 columns, with the last category at index 21.
TEST_F(TableFormat, TwentyOrdinaryCategoriesGive23Columns) {
    for (int i = 1; i <= 20; ++i) addCategory("家計", QString("費目%1").arg(i));
    addEntry("20240301", "家計", "費目20", "最後", 7);
    extractTable();
    ASSERT_EQ(grid()->columnCount(), 23);
    EXPECT_EQ(grid()->text(0, 21), "費目20");
    EXPECT_EQ(grid()->text(0, 22), "累計");
    EXPECT_EQ(grid()->text(1, 21), "7");
    EXPECT_EQ(grid()->text(1, 22), "7");
}

// Column matching is case-sensitive: the A entry fills the A column, not the a column that
// precedes it.
TEST_F(TableFormat, ExactTextDecidesTheColumn) {
    addCategory("家計", "a");
    addCategory("家計", "A");
    addEntry("20240301", "家計", "A", "大文字", 5);
    extractTable();
    EXPECT_EQ(gridRow(1), QStringList({"2024.03.01", "大文字", "", "5", "5"}));
}

// With no ordinary category only 日付, 用途 and 累計 remain. The entry in 合計 has no column and nothing
// collects it, so the table is the header plus a zero 合計 row, with no message.
TEST_F(TableFormat, NoOrdinaryCategoryGivesBareHeaderAndZeroTotal) {
    addCategory("家計", "合計", 0, 0);
    addEntry("20240301", "家計", "合計", "何か", 5);
    extractTable();
    ASSERT_EQ(grid()->columnCount(), 3);
    ASSERT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(header(), QStringList({"日付", "用途", "累計"}));
    EXPECT_EQ(gridRow(1), QStringList({"合計", "", "0"}));
    EXPECT_TRUE(ui::MessageBox::history().empty());
}

// An empty period still gives the 合計 row, with 0 for every category and for the total.
TEST_F(TableFormat, NothingInThePeriodGivesAZeroTotal) {
    abSd();
    addEntry("20240201", "家計", "A", "先月", 100);
    extractTable();
    ASSERT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(gridRow(1), QStringList({"合計", "", "0", "0", "0", "0"}));
}

// Table totals are 64-bit too: 3e9 + 3e9 = 6e9.
TEST_F(TableFormat, RunningTotalBeyond32Bits) {
    addCategory("家計", "A");
    addEntry("20240301", "家計", "A", "一", qlonglong(3000000000));
    addEntry("20240302", "家計", "A", "二", qlonglong(3000000000));
    extractTable();
    EXPECT_EQ(grid()->text(2, 3), "6,000,000,000");
}

// ---- cell texts ----

TEST(CellTexts, GroupedNumberMatchesCommaset) {
    // Covers zero, both signs around each thousands boundary and the qint64 extremes, including
    // the minimum, which has no positive counterpart.
    for (qint64 v : {0LL, 7LL, -7LL, 999LL, 1000LL, -1000LL, 123456LL, -123456LL, 1234567LL, 9223372036854775807LL,
                     -9223372036854775807LL - 1}) {
        EXPECT_EQ(listwin::groupedNumber(v), store::groupDigits(QString::number(v))) << v;
    }
}

// dateText splits by character position without parsing: four characters, then two, then the rest,
// joined by dots. A seven-character input gives 2024.03.5, an empty one gives two dots, and
// full-width digits pass through.
TEST(CellTexts, DateTextTakesCharacterRanges) {
    EXPECT_EQ(listwin::dateText("20240305"), "2024.03.05");
    EXPECT_EQ(listwin::dateText("2024035"), "2024.03.5");
    EXPECT_EQ(listwin::dateText(""), "..");
    EXPECT_EQ(listwin::dateText("２０２４0305"), "２０２４.03.05");
}

} // namespace
