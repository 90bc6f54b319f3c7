/*
 * Drives the list window over a fake main host and a temporary ledger. The tests check where the
 * window opens, how it raises sizes below its minimum, how it places its controls for a given
 * size, how the period options lock the date boxes, how the tab and category lists fill, and what
 * closing writes back to the parameter table. The fixture fixes the clock at 5 March 2024 so month
 * texts are predictable. Each test gets a freshly built window from open(), which deletes any
 * earlier one. Parameters are set before open() so the new window sees them, and sizes are
 * compared in twips within one pixel.
 */
#include "tests/support/Controls.h"
#include "tests/listwin/ListWindowTest.h"
#include <QGuiApplication>
#include <QScreen>
#include "platform/ui/Clock.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"
#include <QAbstractButton>
#include <QApplication>
#include <QTest>

// The base ledger comes up first so the session exists. The fake host is then made current so the
// window finds its main window. The fixed clock makes this month 3/1～3/31 and last month 2/1～2/29.
void ListWindowTest::SetUp() {
    LedgerTest::SetUp();
    ui::MainHost::setCurrent(&host);
    ui::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
}

void ListWindowTest::TearDown() {
    // form is a QPointer, so a window that already deleted itself leaves null here and the delete
    // does nothing. The window goes before the ledger it works on is torn down.
    delete form.data();
    LedgerTest::TearDown();
}

ListWindow* ListWindowTest::open() {
    // Any earlier window is deleted first, so each call yields one window built anew, with its
    // lists and stored size read afresh; the reopening checks depend on this.
    delete form.data();
    form = new ListWindow(session());
    form->show();
    // Waiting for exposure lets the show and the first layout finish before any geometry is
    // measured.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    return form;
}

void ListWindowTest::chooseTab(const QString& tab) {
    auto* combo = control<ui::ComboBox>(names::kTabChooser);
    combo->setCurrentText(tab);
    // The assert stops the test when the tab did not become the current text, for example a name
    // that is not in the list.
    ASSERT_EQ(combo->currentText(), tab);
}

void ListWindowTest::chooseCategory(const QString& name) {
    auto* combo = control<ui::ComboBox>(names::kCategoryChooser);
    // The popup is opened first because the category list is filled then;
    // CategoryListIsRebuiltOnEachOpening shows the list empty until this call.
    combo->showPopup();
    if (!name.isNull()) {
        // Exact, case-sensitive match; the missing name is printed when the assert fails.
        const int i = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ASSERT_GE(i, 0) << name.toStdString();
        combo->setCurrentIndex(i);
    }
    combo->hidePopup();
}

void ListWindowTest::click(const QString& button) {
    // QTest clicks at the widget's centre, so the press goes through the same signal path as a
    // real one.
    QTest::mouseClick(control<QAbstractButton>(button), Qt::LeftButton);
}

QStringList ListWindowTest::gridRow(int r) const {
    QStringList row;
    ui::FlexGrid* g = grid();
    // Reads each column's text in order; row 0 is the header row, which header() relies on.
    for (int c = 0; c < g->columnCount(); ++c) row << g->text(r, c);
    return row;
}

namespace {

void resizeTo(ListWindow* f, int width, int height) {
    f->setTwipsWidth(width);
    f->setTwipsHeight(height);
    // Pending events are processed so the window's resize handling and layout have run before
    // anything is measured.
    QApplication::processEvents();
}

TEST_F(ListWindowTest, OpensAtTheMainWindowWithItsStoredSize) {
    // Stored 9000 high by 11000 wide at 300, 450. The window must take the stored size but open at
    // the main window's place, 900, 600, not at the stored x and y.
    db().execute("UPDATE パラメータ SET 値 = ? WHERE パラメータ = ?", {"9000", "一覧位置h"});
    db().execute("UPDATE パラメータ SET 値 = ? WHERE パラメータ = ?", {"11000", "一覧位置w"});
    db().execute("UPDATE パラメータ SET 値 = ? WHERE パラメータ = ?", {"300", "一覧位置x"});
    db().execute("UPDATE パラメータ SET 値 = ? WHERE パラメータ = ?", {"450", "一覧位置y"});
    // A place where the stored size fits the screen (800 × 600 offscreen).
    host.leftTw = 900;
    host.topTw = 600;
    ListWindow* f = open();
    EXPECT_EQ(f->windowTitle(), "一覧表示");
    expectTwips(f->left(), 900, "left");
    expectTwips(f->top(), 600, "top");
    expectTwips(f->twipsWidth(), 11000, "width");
    expectTwips(f->twipsHeight(), 9000, "height");
    EXPECT_TRUE(f->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(f->windowFlags() & Qt::WindowMaximizeButtonHint);
}

// Stored height and width texts for the parameter table, and the size in twips the window must end
// with.
struct SizeCase {
    const char* name;
    const char* storedH;
    const char* storedW;
    int height;
    int width;
};

// Lets gtest name a case by its name in failure output.
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class StoredSize : public ListWindowTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(StoredSize, BelowTheMinimumIsRaised) {
    db().execute("UPDATE パラメータ SET 値 = ? WHERE パラメータ = ?", {GetParam().storedH, "一覧位置h"});
    db().execute("UPDATE パラメータ SET 値 = ? WHERE パラメータ = ?", {GetParam().storedW, "一覧位置w"});
    ListWindow* f = open();
    expectTwips(f->twipsWidth(), GetParam().width, "width");
    expectTwips(f->twipsHeight(), GetParam().height, "height");
}

// The minimum is 9870 wide and 8700 high. NarrowWidth raises only the width, from 5000 to 9870.
// NotNumbers ends at the minimum for both the unreadable abc and the negative -1. BothLarge keeps
// 9500 by 12000.
INSTANTIATE_TEST_SUITE_P(Cases, StoredSize,
                         ::testing::Values(SizeCase{"NarrowWidth", "9000", "5000", 9000, 9870},
                                           SizeCase{"NotNumbers", "abc", "-1", 8700, 9870},
                                           SizeCase{"BothLarge", "9500", "12000", 9500, 12000}),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// A size saved at another scale or on a larger screen: the window is pulled
// wholly onto this one, every button within reach.
TEST_F(ListWindowTest, ASavedSizeLargerThanTheScreenIsPulledOntoIt) {
    // Available geometry leaves out reserved screen areas, and the frame geometry includes the
    // title bar, so the whole window must fit inside what is usable.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The stored size overshoots the screen by 300 pixels in height and 850 in width, converted to
    // twips.
    db().execute("UPDATE パラメータ SET 値 = ? WHERE パラメータ = ?",
                 {QString::number((screen.height() + 300) * ui::kTwipsPerPixel), "一覧位置h"});
    db().execute("UPDATE パラメータ SET 値 = ? WHERE パラメータ = ?",
                 {QString::number((screen.width() + 850) * ui::kTwipsPerPixel), "一覧位置w"});
    host.leftTw = 1500;
    host.topTw = 1200;
    ListWindow* f = open();
    QApplication::processEvents();
    EXPECT_TRUE(screen.contains(f->frameGeometry())) << f->frameGeometry().width() << "x" << f->frameGeometry().height();
    // Each button is checked in global coordinates, so a button pushed off the screen fails even
    // when the frame itself fits.
    for (const char* button : {names::kExtractButton, names::kOutputButton, names::kCloseButton, names::kChartButton}) {
        QWidget* b = control(button);
        EXPECT_TRUE(screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()))) << button;
    }
}

TEST_F(ListWindowTest, ControlsAndTheLayoutRuleAt12000By9000) {
    ListWindow* f = open();
    // 12000 by 9000 is above the minimum, so it must be kept exactly.
    resizeTo(f, 12000, 9000);
    expectTwips(f->twipsWidth(), 12000, "width");
    expectTwips(f->twipsHeight(), 9000, "height");

    struct Place {
        const char* name;
        const char* caption;
        int left, top, width, height;
    };
    // Lefts follow the window's width, the buttons' tops its height; the rest as designed.
    const Place places[] = {
        {names::kGrid, nullptr, 120, 120, 10095, 8235},
        {names::kTabCaption, "タブ", 10530, 120, 1335, 255},
        {names::kTabChooser, nullptr, 10290, 360, 1455, 300},
        {names::kCategoryCaption, "カテゴリ", 10530, 720, 1335, 255},
        {names::kCategoryChooser, nullptr, 10290, 960, 1455, 300},
        {names::kFormatFrame, "形式選択", 10320, 1440, 1455, 1015},
        {names::kListFormat, "リスト形式", 120, 240, 1215, 255},
        {names::kTableFormat, "表形式", 120, 480, 1095, 255},
        {names::kMonthSummaryFormat, "月別集計", 120, 720, 1215, 255},
        // A line of dates under each month option moves what follows 450 down.
        {names::kPeriodFrame, "期間選択", 10320, 2520, 1455, 2565},
        {names::kThisMonth, "今月分", 120, 240, 1215, 255},
        {names::kThisMonthDates, "3/1～3/31", 240, 480, 1155, 210},
        {names::kLastMonth, "前月分", 120, 705, 1215, 255},
        {names::kLastMonthDates, "2/1～2/29", 240, 945, 1155, 210},
        {names::kGivenPeriod, "期間指定", 120, 1170, 1215, 255},
        {names::kFromCaption, "開始日", 10440, 3960, 735, 210},
        {names::kFromDate, "", 10560, 4185, 1095, 285},
        {names::kToCaption, "終了日", 10440, 4485, 735, 210},
        {names::kToDate, "", 10560, 4710, 1095, 285},
        {names::kExtractButton, "データ抽出", 10440, 5460, 1335, 495},
        {names::kOutputButton, "ファイル出力", 10440, 6060, 1335, 375},
        {names::kPrintButton, "印刷", 10440, 6540, 1335, 375},
        {names::kPdfButton, "PDF出力", 10440, 7020, 1335, 375},
        {names::kCloseButton, "閉じる", 10440, 7500, 1335, 375},
        {names::kChartButton, "グラフ", 10440, 7980, 1335, 375},
    };
    for (const Place& p : places) {
        QWidget* w = control(p.name);
        ASSERT_NE(w, nullptr);
        const QString n = p.name;
        // Positions are read in pixels and converted back, so expectTwips allows one pixel of
        // rounding.
        expectTwips(int(ui::toTwips(w->x())), p.left, n + " left");
        expectTwips(int(ui::toTwips(w->y())), p.top, n + " top");
        expectTwips(int(ui::toTwips(w->width())), p.width, n + " width");
        expectTwips(int(ui::toTwips(w->height())), p.height, n + " height");
        // Entries with a null caption, the grid and the two choosers, are checked for place only.
        if (!p.caption) continue;
        QString shown;
        // The caption is read by widget kind: label text, button text, group box title or line
        // edit text. The date boxes must open empty, and the caption boxes must hold their words.
        if (auto* l = qobject_cast<QLabel*>(w)) shown = l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) shown = b->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) shown = g->title();
        if (auto* t = qobject_cast<QLineEdit*>(w)) shown = t->text();
        EXPECT_EQ(shown, p.caption) << p.name;
    }
    // The dates stand inside the frame's border, drawn whole however long.
    for (const char* dates : {names::kThisMonthDates, names::kLastMonthDates}) {
        auto* l = control<ui::Label>(dates);
        // Both sides are in the period frame's coordinates, since the date labels are its
        // children.
        EXPECT_LE(l->geometry().right(), control(names::kPeriodFrame)->contentsRect().right()) << dates;
        // This text is wider than either default month text, and it must still fit within the room
        // the label reports for its text.
        l->setText(QStringLiteral("12/26～12/25"));
        EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->textRoom()) << dates;
    }
    // The format and period options sit inside their frames, but the date boxes are children of
    // the window itself.
    EXPECT_EQ(control(names::kListFormat)->parentWidget(), control(names::kFormatFrame));
    EXPECT_EQ(control(names::kGivenPeriod)->parentWidget(), control(names::kPeriodFrame));
    EXPECT_EQ(control(names::kFromDate)->parentWidget(), f);
    // The frame's caption is bold, yet its options must not show bold.
    EXPECT_TRUE(control<ui::Frame>(names::kFormatFrame)->font().bold());
    EXPECT_FALSE(control<ui::OptionButton>(names::kListFormat)->font().bold());
    EXPECT_DOUBLE_EQ(control<ui::TextBox>(names::kFromDate)->font().pointSizeF(), 9.75);
}

TEST_F(ListWindowTest, ResizingBelowTheMinimumStopsThere) {
    ListWindow* f = open();
    // 6000 by 4000 is under the minimum on both sides and is raised to 9870 by 8700. The layout
    // then runs on the raised size: grid height 8700 − 765 = 7935, extract top 8700 − 3540 = 5160,
    // chart top 8700 − 1020 = 7680.
    resizeTo(f, 6000, 4000);
    expectTwips(f->twipsWidth(), 9870, "width");
    expectTwips(f->twipsHeight(), 8700, "height");
    expectTwips(int(ui::toTwips(grid()->height())), 8700 - 765, "grid height");
    expectTwips(int(ui::toTwips(control(names::kExtractButton)->y())), 8700 - 3540, "extract top");
    expectTwips(int(ui::toTwips(control(names::kChartButton)->y())), 8700 - 1020, "chart top");
    // The buttons stay clear of the period frame.
    EXPECT_GT(control(names::kExtractButton)->y(), control(names::kPeriodFrame)->geometry().bottom());
}

TEST_F(ListWindowTest, MinimisedWindowKeepsItsLayout) {
    ListWindow* f = open();
    resizeTo(f, 12000, 9000);
    // Minimising and then resizing to a few pixels mimic what a minimised window receives.
    f->showMinimized();
    QApplication::processEvents();
    f->resize(50, 30);
    QApplication::processEvents();
    // The layout of the last normal size stays: run on the minimised size, it
    // would squeeze the grid to nothing and lift the buttons off the top.
    expectTwips(int(ui::toTwips(grid()->height())), 8235, "grid height while minimised");
    expectTwips(int(ui::toTwips(grid()->width())), 12000 - 1905, "grid width while minimised");
    expectTwips(int(ui::toTwips(control(names::kCloseButton)->y())), 9000 - 1500, "close top while minimised");
    EXPECT_LT(f->width(), ui::toPx(9870)); // the minimum is not forced either

    f->showNormal();
    // After restoring, a resize lays out again from the new size: grid height 9000 − 765 = 8235,
    // format frame left 11000 − 1680 = 9320.
    resizeTo(f, 11000, 9000);
    expectTwips(int(ui::toTwips(grid()->height())), 9000 - 765, "grid height restored");
    expectTwips(int(ui::toTwips(control(names::kFormatFrame)->x())), 11000 - 1680, "frame left restored");
}

TEST_F(ListWindowTest, PeriodChoiceLocksTheDateTexts) {
    open();
    auto* from = control<ui::TextBox>(names::kFromDate);
    auto* to = control<ui::TextBox>(names::kToDate);
    // The button colour of the box's own palette, which is the face a locked date box must show as
    // its base.
    const QColor buttonFace = from->palette().color(QPalette::Button);
    EXPECT_TRUE(from->isReadOnly());
    EXPECT_TRUE(to->isReadOnly());
    EXPECT_EQ(from->palette().color(QPalette::Base), buttonFace);
    EXPECT_TRUE(control<ui::TextBox>(names::kFromCaption)->isReadOnly());
    EXPECT_TRUE(control<ui::OptionButton>(names::kListFormat)->isChecked());
    EXPECT_TRUE(control<ui::OptionButton>(names::kThisMonth)->isChecked());

    // Choosing a given period unlocks both boxes and restores the default base colour, so typing
    // is accepted.
    click(names::kGivenPeriod);
    EXPECT_FALSE(from->isReadOnly());
    EXPECT_FALSE(to->isReadOnly());
    EXPECT_EQ(from->palette().color(QPalette::Base), QPalette().color(QPalette::Base));
    QTest::keyClicks(from, "20240101");
    EXPECT_EQ(from->text(), "20240101");

    for (const char* option : {names::kLastMonth, names::kThisMonth}) {
        // Each month option is reached from the given period, so the lock must come from leaving
        // it. The text typed before stays as it was, and a further key is refused.
        click(names::kGivenPeriod);
        click(option);
        EXPECT_TRUE(from->isReadOnly()) << option;
        EXPECT_TRUE(to->isReadOnly()) << option;
        QTest::keyClicks(from, "9");
        EXPECT_EQ(from->text(), "20240101") << option;
    }
}

TEST_F(ListWindowTest, TabsInIdOrderTheMainWindowsChosen) {
    // Tabs are added out of name order to show that the list follows the order they were added.
    clearBooks();
    addTab("二番");
    addTab("一番");
    addTab("三番");
    host.tab = "一番";
    open();
    auto* tabs = control<ui::ComboBox>(names::kTabChooser);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->itemText(0), "二番");
    EXPECT_EQ(tabs->itemText(1), "一番");
    EXPECT_EQ(tabs->itemText(2), "三番");
    // The main window's tab, 一番, is second in that order, so index 1 is chosen.
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(tabs->currentText(), "一番");

    // A main window on a tab without a name (no tab at all): none is chosen.
    host.tab.clear();
    open();
    EXPECT_EQ(control<ui::ComboBox>(names::kTabChooser)->currentIndex(), -1);
}

TEST_F(ListWindowTest, CategoryListIsRebuiltOnEachOpening) {
    clearBooks();
    addTab("家計");
    addTab("旅行");
    addCategory("家計", "食費");
    addCategory("家計", "合計", 0, 0);
    addCategory("旅行", "宿泊");
    open();
    auto* categories = control<ui::ComboBox>(names::kCategoryChooser);
    // The list starts empty at opening.
    EXPECT_EQ(categories->count(), 0);
    chooseTab("家計");
    chooseCategory(QString());
    ASSERT_EQ(categories->count(), 3);
    // A blank first item comes before the tab's categories, which follow in the order they were
    // added.
    EXPECT_EQ(categories->itemText(0), QString());
    EXPECT_EQ(categories->itemText(1), "食費");
    EXPECT_EQ(categories->itemText(2), "合計");

    chooseTab("旅行");
    chooseCategory("宿泊");
    // Switching tabs rebuilds the list to the blank item and 宿泊, with 家計's categories gone.
    ASSERT_EQ(categories->count(), 2);
    EXPECT_EQ(categories->currentText(), "宿泊");
}

// button chooses the close button rather than the window's close box.
struct CloseCase {
    const char* name;
    bool button;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class Closing : public ListWindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, WritesPlaceAndSizeAndEnablesTheMainWindow) {
    host.leftTw = 1500;
    host.topTw = 1200;
    ListWindow* f = open();
    resizeTo(f, 11000, 7500);
    // The window is moved to 2250, 1800 twips converted to pixels, so the saved place differs from
    // where it opened.
    f->move(ui::toPx(2250), ui::toPx(1800));
    QApplication::processEvents();
    // The values read before closing are what must be written, exactly as the window reports them.
    const int left = f->left(), top = f->top(), width = f->twipsWidth(), height = f->twipsHeight();
    if (GetParam().button)
        click(names::kCloseButton);
    else
        f->close();
    // The window goes through a deferred delete, so pending deletes are run before the QPointer is
    // checked.
    flushDeferredDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(host.enabled);
    EXPECT_EQ(param("一覧位置x"), QString::number(left));
    EXPECT_EQ(param("一覧位置y"), QString::number(top));
    EXPECT_EQ(param("一覧位置h"), QString::number(height));
    EXPECT_EQ(param("一覧位置w"), QString::number(width));
    // The requested numbers are matched only within a pixel, since the move went through pixels.
    expectTwips(param("一覧位置x").toInt(), 2250, "x");
    expectTwips(param("一覧位置w").toInt(), 11000, "w");

    // The next opening starts afresh with the saved size.
    open();
    // A fresh window reads the saved width and starts with an empty category list.
    expectTwips(form->twipsWidth(), 11000, "reopened width");
    EXPECT_EQ(control<ui::ComboBox>(names::kCategoryChooser)->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Closing,
                         ::testing::Values(CloseCase{"CloseButton", true}, CloseCase{"CloseBox", false}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(ListWindowTest, ClosingStillEnablesTheMainWindowWhenSavingFails) {
    open();
    // Dropping the parameter table makes saving the place fail at close.
    db().executeScript("DROP TABLE パラメータ");
    click(names::kCloseButton);
    flushDeferredDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(host.enabled);
    // Exactly one message appears, saying the place could not be saved, and the window still
    // closes and re-enables the main window.
    ASSERT_EQ(ui::MessageBox::history().size(), 1u);
    EXPECT_TRUE(ui::MessageBox::lastText().startsWith("一覧表示の位置を保存できませんでした。"));
}

} // namespace
