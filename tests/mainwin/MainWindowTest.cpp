/*
 * Drives the main ledger window through MainWindow::open against the session kept by WindowTest,
 * with the date pinned by ui::Clock so that today's date and the summed periods are fixed. The
 * tests check layout and fonts, the date selectors, and how the tabs and the totals panel are
 * built from the tabs, categories and entries added to the store. They also check how the window's
 * position is read from and written back to the window parameters, and what each button opens or
 * ends. Each test adds its data before opening the window, because what the window shows depends
 * on the store at the moment it opens.
 */
#include "correct/CorrectionWindow.h"
#include "listwin/ListWindow.h"
#include "mainwin/EntryRows.h"
#include "mainwin/MainWindow.h"
#include "settings/SettingsWindow.h"
#include "tests/mainwin/WindowTest.h"
#include "tests/support/Placement.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Label.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Program.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "signin/SignInWindow.h"
#include "store/Session.h"
#include "store/PasswordHash.h"
#include "store/WindowParameters.h"
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace names = mainwin::names;

namespace {

// Fixture for the main window tests: it pins the date and gives short lookups for the controls
// that the tests read by object name.
class MainWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Sunday 2024-03-10 at 09:00 is today for every test, unless a test sets the clock again
        // before it opens a window.
        ui::Clock::set(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    }
    // Opens a window on the fixture's session. A null result is recorded as a test failure but is
    // still returned to the caller.
    MainWindow* openMain() {
        MainWindow* f = MainWindow::open(session());
        EXPECT_NE(f, nullptr);
        return f;
    }
    static ui::Label* label(QWidget* f, const QString& name) { return control<ui::Label>(f, name); }
    static ui::CommandButton* button(QWidget* f, const char* name) {
        return control<ui::CommandButton>(f, QLatin1String(name));
    }
    static ui::TabStrip* strip(QWidget* f) { return control<ui::TabStrip>(f, names::kTabStrip); }
    // Selector 0 holds the year, 1 the month and 2 the day, as the date selector test reads them.
    static ui::ComboBox* date(QWidget* f, int i) { return control<ui::ComboBox>(f, names::dateSelector(i)); }
};

// Converts a pixel count to twips by multiplying it by ui::kTwipsPerPixel, so sizes can be
// compared with the twip figures listed in the test.
int twipsOf(int px) { return px * ui::kTwipsPerPixel; }

} // namespace

TEST_F(MainWindowTest, WindowAndControlsAtTheirPlaces) {
    MainWindow* f = openMain();
    EXPECT_EQ(f->windowTitle(), "記帳録 Ver1.20");
    EXPECT_EQ(f->objectName(), names::kWindow);
    EXPECT_TRUE(f->isVisible());
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(f->minimumSize(), f->maximumSize());
    EXPECT_EQ(twipsOf(f->width()), 8535);
    EXPECT_EQ(twipsOf(f->height()), 6855 + 300); // a line more for the status line
    EXPECT_FALSE(f->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f->windowFlags() & Qt::WindowMaximizeButtonHint);

    // Each entry names a control and gives four numbers for its place and size. Of the twenty
    // panel rows, only the first (0) and the last (19) are listed.
    expectPlaces(f, {
        {names::kCurrentTabLabel, 120, 60, 3735, 375}, {names::dateSelector(0), 4800, 60, 1095, 405},
        {names::dateSelector(1), 6240, 60, 735, 405}, {names::dateSelector(2), 7320, 60, 735, 405},
        {names::kTabStrip, 120, 480, 8295, 6555}, {names::heading(3), 360, 840, 2655, 255},
        // The period caption stands over the totals; the rows begin a line lower.
        {names::kPeriodCaption, 1605, 1110, 1335, 240},
        {names::panelName(0), 240, 1365, 1335, 275}, {names::panelTotal(0), 1605, 1365, 1335, 275},
        {names::panelRange(0), 2955, 1365, 255, 275}, {names::panelName(19), 240, 6495, 1335, 275},
        {names::panelTotal(19), 1605, 6495, 1335, 275}, {names::kStatusLine, 240, 6780, 8055, 255},
        {names::kSettingsButton, 3960, 5760, 975, 375},
        {names::kCorrectionButton, 5040, 5760, 975, 375}, {names::kRegisterButton, 6120, 5760, 2055, 375},
        {names::kListButton, 5040, 6240, 975, 375}, {names::kClearButton, 6120, 6240, 735, 375},
        {names::kQuitButton, 6960, 6240, 1215, 375},
    });
    const struct { const char* name; const char* caption; } captions[] = {
        {names::kSettingsButton, "設定"}, {names::kCorrectionButton, "修正"}, {names::kRegisterButton, "登録"},
        {names::kListButton, "一覧表示"}, {names::kClearButton, "クリア"}, {names::kQuitButton, "終了"},
    };
    for (const auto& c : captions) EXPECT_EQ(button(f, c.name)->text(), QString::fromUtf8(c.caption));
    EXPECT_EQ(label(f, names::heading(3))->text(), "カテゴリ別 累計金額");
    EXPECT_EQ(label(f, names::heading(0))->text(), "カテゴリ");
    EXPECT_EQ(label(f, names::heading(1))->text(), "利用用途");
    EXPECT_EQ(label(f, names::heading(2))->text(), "金額");

    const QFont f7 = control<ui::Label>(f, names::kCurrentTabLabel)->font();
    EXPECT_TRUE(f7.bold());
    EXPECT_DOUBLE_EQ(f7.pointSizeF(), 18);
    EXPECT_DOUBLE_EQ(date(f, 0)->font().pointSizeF(), 14.25);
    // Name cells have a pale yellow background and total cells a pale green one, and both are
    // right-aligned.
    EXPECT_EQ(label(f, names::panelName(0))->palette().color(QPalette::Window), QColor(255, 255, 192));
    EXPECT_EQ(label(f, names::panelTotal(0))->palette().color(QPalette::Window), QColor(192, 255, 192));
    EXPECT_TRUE(label(f, names::panelName(0))->alignment() & Qt::AlignRight);
    EXPECT_TRUE(label(f, names::panelTotal(0))->alignment() & Qt::AlignRight);
    EXPECT_DOUBLE_EQ(label(f, names::panelTotal(0))->font().pointSizeF(), 11.25);
    // With the default data, row 0 has no range, so its range cell is hidden.
    EXPECT_TRUE(label(f, names::panelRange(0))->isHidden());
    EXPECT_EQ(ui::MainHost::current(), f);
}

// The three dates cover the start of a year, a leap day and the end of a year, so the year list is
// checked across each of these boundaries.
TEST_F(MainWindowTest, DateSelectorsHoldTenYearsAroundToday) {
    for (const QDate today : {QDate(2024, 1, 1), QDate(2024, 2, 29), QDate(2023, 12, 31)}) {
        ui::Clock::set(QDateTime(today, QTime(12, 0)));
        MainWindow* f = openMain();
        ui::ComboBox* y = date(f, 0);
        ASSERT_EQ(y->count(), 10);
        // The list starts two years back and runs seven years ahead. For 2024-01-01 it holds 2022
        // to 2031, and 2024 is selected.
        EXPECT_EQ(y->itemText(0), QString::number(today.year() - 2));
        EXPECT_EQ(y->itemText(9), QString::number(today.year() + 7));
        EXPECT_EQ(y->currentText(), QString::number(today.year()));
        EXPECT_EQ(date(f, 1)->count(), 12);
        EXPECT_EQ(date(f, 1)->itemText(0), "01");
        EXPECT_EQ(date(f, 2)->count(), 31);
        EXPECT_EQ(date(f, 2)->itemText(30), "31");
        // Month and day are zero-padded, so for 2024-02-29 the two texts joined give "0229".
        EXPECT_EQ(date(f, 1)->currentText() + date(f, 2)->currentText(), today.toString("MMdd"));
        delete f;
    }
}

TEST_F(MainWindowTest, TabsInIdOrderAndFirstTabCurrent) {
    clearBooks();
    addTab("B帳簿");
    addTab("A帳簿");
    addTab("C帳簿");
    addCategory("B帳簿", "食費");
    addCategory("A帳簿", "旅費");
    MainWindow* f = openMain();
    ui::TabStrip* t = strip(f);
    // The tabs follow the order in which they were added (B, A, C), not the order of their names.
    ASSERT_EQ(t->count(), 3);
    EXPECT_EQ(t->tabText(0), "B帳簿");
    EXPECT_EQ(t->tabText(1), "A帳簿");
    EXPECT_EQ(t->tabText(2), "C帳簿");
    EXPECT_EQ(t->currentIndex(), 0);
    EXPECT_EQ(f->currentTab(), "B帳簿");
    EXPECT_EQ(label(f, names::panelName(0))->text(), "食費");

    // Selecting a tab rebuilds the panel and empties the entry rows.
    f->entries()->amount(0)->setText("500");
    // Setting the index here has the same effect as the user picking the tab: the heading and the
    // panel follow the new tab.
    t->setCurrentIndex(1);
    EXPECT_EQ(f->currentTab(), "A帳簿");
    EXPECT_EQ(control<ui::Label>(f, names::kCurrentTabLabel)->text(), "A帳簿");
    EXPECT_EQ(label(f, names::panelName(0))->text(), "旅費");
    EXPECT_TRUE(f->entries()->amount(0)->text().isEmpty());
    EXPECT_TRUE(button(f, names::kRegisterButton)->isEnabled());

    // C帳簿 has no categories, so registering is turned off on that tab.
    t->setCurrentIndex(2);
    EXPECT_FALSE(button(f, names::kRegisterButton)->isEnabled());
}

TEST_F(MainWindowTest, FewerThanTwoTabsLeaveEmptyCaptions) {
    // With every tab removed, the strip still shows two tabs with empty captions, and the buttons
    // that need a tab are disabled.
    clearBooks();
    {
        MainWindow* f = openMain();
        ui::TabStrip* t = strip(f);
        EXPECT_EQ(t->count(), 2);
        EXPECT_TRUE(t->tabText(0).isEmpty());
        EXPECT_TRUE(t->tabText(1).isEmpty());
        EXPECT_TRUE(f->currentTab().isEmpty());
        for (const char* b : {names::kClearButton, names::kRegisterButton, names::kListButton, names::kCorrectionButton})
            EXPECT_FALSE(button(f, b)->isEnabled()) << b;
        for (const char* b : {names::kSettingsButton, names::kQuitButton}) EXPECT_TRUE(button(f, b)->isEnabled()) << b;
        // All twenty panel rows stay visible, each with an empty name and a total of "0".
        for (int i = 0; i < 20; ++i) {
            EXPECT_TRUE(label(f, names::panelName(i))->isVisibleTo(f));
            EXPECT_TRUE(label(f, names::panelName(i))->text().isEmpty());
            EXPECT_EQ(label(f, names::panelTotal(i))->text(), "0");
        }
        delete f;
    }
    // With a single tab, it takes the first place and the second tab remains a blank one that
    // cannot register.
    addTab("一冊");
    addCategory("一冊", "食費");
    MainWindow* f = openMain();
    ui::TabStrip* t = strip(f);
    EXPECT_EQ(t->count(), 2);
    EXPECT_EQ(t->tabText(0), "一冊");
    EXPECT_TRUE(t->tabText(1).isEmpty());
    EXPECT_TRUE(button(f, names::kRegisterButton)->isEnabled());
    t->setCurrentIndex(1);
    EXPECT_FALSE(button(f, names::kRegisterButton)->isEnabled());
    EXPECT_TRUE(label(f, names::panelName(0))->text().isEmpty());
}

TEST_F(MainWindowTest, PanelShowsBoldAggregatesAndHidesUnusedRows) {
    clearBooks();
    addTab("家計");
    addCategory("家計", "A");
    addCategory("家計", "B");
    addCategory("家計", "C");
    // The two numbers give this category a range over rows 0 to 2. The panel shows it as "0-2" and
    // in bold, with the sum of those rows.
    addCategory("家計", "計", 0, 2);
    addEntry("20240301", "家計", "A", "", 1000);
    addEntry("20240301", "家計", "B", "", 2500);
    addEntry("20240301", "家計", "C", "", -1734);
    MainWindow* f = openMain();
    EXPECT_EQ(label(f, names::panelTotal(2))->text(), "-1,734");
    // 1000 + 2500 − 1734 = 1766, shown with a thousands separator as "1,766".
    EXPECT_EQ(label(f, names::panelTotal(3))->text(), "1,766");
    EXPECT_EQ(label(f, names::panelRange(3))->text(), "0-2");
    EXPECT_TRUE(label(f, names::panelName(3))->font().bold());
    EXPECT_TRUE(label(f, names::panelTotal(3))->font().bold());
    EXPECT_FALSE(label(f, names::panelName(2))->font().bold());
    EXPECT_TRUE(label(f, names::panelName(3))->isVisible());
    // Only four categories exist, so row 4 and every row after it are hidden.
    EXPECT_FALSE(label(f, names::panelName(4))->isVisible());
    EXPECT_FALSE(label(f, names::panelTotal(4))->isVisible());
}

TEST_F(MainWindowTest, FlagNineNineNineSkipsSignInOnce) {
    // Stores a digest of "pw" as the password and sets the flag to '999', which lets the next open
    // skip sign-in.
    db().execute("UPDATE 個人情報 SET 認証 = ?, フラグ = '999'", {*store::password::oldDigest("pw")});
    MainWindow* f = openMain();
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(window(signin::names::kWindow), nullptr);
    // The flag is set back to "000" after one use.
    EXPECT_EQ(db().query("SELECT フラグ FROM 個人情報").text(0), "000");
    delete f;

    // On the second open the flag is "000", so the sign-in window appears and the main window
    // stays hidden.
    MainWindow* again = openMain();
    EXPECT_FALSE(again->isVisible());
    QWidget* signIn = window(signin::names::kWindow);
    ASSERT_NE(signIn, nullptr);
    EXPECT_TRUE(signIn->isVisible());
}

TEST_F(MainWindowTest, SavedPositionIsRestored) {
    struct Case { const char* x; const char* y; int left; int top; };
    // Positions are stored as text in the same units that left() and top() return. Text that is
    // not a number, or a negative value, puts the window at 0.
    const Case cases[] = {
        {"1500", "1200", 1500, 1200},
        // Not a number, or negative: the edge of the screen.
        {"abc", "-300", 0, 0},
    };
    for (const Case& c : cases) {
        store::setWindowParameter(session().connection(), "帳簿位置x", c.x);
        store::setWindowParameter(session().connection(), "帳簿位置y", c.y);
        MainWindow* f = openMain();
        EXPECT_EQ(f->left(), c.left) << c.x;
        EXPECT_EQ(f->top(), c.top) << c.y;
        delete f;
    }
}

TEST_F(MainWindowTest, PositionOffEveryScreenGoesToPrimaryScreenButStaysSaved) {
    // These values are far beyond any screen, so the window is placed on the primary screen
    // instead.
    store::setWindowParameter(session().connection(), "帳簿位置x", "300000");
    store::setWindowParameter(session().connection(), "帳簿位置y", "150000");
    MainWindow* f = openMain();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_TRUE(screen.contains(f->frameGeometry())) << f->x() << "," << f->y();
    f->close();
    // The window was not moved, so closing keeps the stored values as they were.
    EXPECT_EQ(param("帳簿位置x"), "300000");
    EXPECT_EQ(param("帳簿位置y"), "150000");

    // Once the user moves it, the new place is what gets saved.
    MainWindow* g = openMain();
    // ui::toPx converts the stored units to the pixels that move expects. The next close saves
    // 1800 and 900.
    g->move(ui::toPx(1800), ui::toPx(900));
    g->close();
    EXPECT_EQ(param("帳簿位置x"), "1800");
    EXPECT_EQ(param("帳簿位置y"), "900");
}

TEST_F(MainWindowTest, QuitSavesPositionAndEndsProgram) {
    MainWindow* f = openMain();
    f->move(ui::toPx(2400), ui::toPx(1650));
    QTest::mouseClick(button(f, names::kQuitButton), Qt::LeftButton);
    EXPECT_TRUE(ui::Program::ended());
    EXPECT_EQ(param("帳簿位置x"), "2400");
    EXPECT_EQ(param("帳簿位置y"), "1650");
}

TEST_F(MainWindowTest, CloseBoxSavesPositionAndEndsProgram) {
    MainWindow* f = openMain();
    f->move(ui::toPx(3000), ui::toPx(450));
    f->close();
    EXPECT_TRUE(ui::Program::ended());
    EXPECT_EQ(window(names::kWindow), nullptr);
    EXPECT_EQ(param("帳簿位置x"), "3000");
    EXPECT_EQ(param("帳簿位置y"), "450");
}

TEST_F(MainWindowTest, PositionIsSavedWholeOrNotAtAll) {
    MainWindow* f = openMain();
    f->move(ui::toPx(2400), ui::toPx(1650));
    // Makes the store reject the update to the y value only.
    refuseWrites("パラメータ", "UPDATE", "OLD.パラメータ = '帳簿位置y'");
    f->close();
    EXPECT_TRUE(ui::MessageBox::lastText().startsWith(QStringLiteral("ウィンドウの位置を保存できませんでした。")))
        << ui::MessageBox::lastText().toStdString();
    // The x value also keeps the 1500 it held before the close, so the two writes are kept or
    // dropped together.
    EXPECT_EQ(param("帳簿位置x"), "1500");
    EXPECT_EQ(param("帳簿位置y"), "1200");
}

TEST_F(MainWindowTest, NavigationButtonsDisableMainUntilTheirWindowCloses) {
    const struct { const char* button; const char* window; } cases[] = {
        {names::kListButton, listwin::names::kWindow}, {names::kCorrectionButton, correct::names::kWindow},
    };
    MainWindow* f = openMain();
    for (const auto& c : cases) {
        QTest::mouseClick(button(f, c.button), Qt::LeftButton);
        // The main window stays disabled while the list or correction window is open. Closing that
        // window enables it again and does not end the program.
        EXPECT_FALSE(f->isEnabled()) << c.button;
        QWidget* w = window(c.window);
        ASSERT_NE(w, nullptr) << c.window;
        EXPECT_TRUE(w->isVisible());
        w->close();
        EXPECT_EQ(window(c.window), nullptr);
        EXPECT_TRUE(f->isEnabled()) << c.button;
        EXPECT_FALSE(ui::Program::ended());
    }
}

TEST_F(MainWindowTest, ClosingTheSettingsWindowGivesAFreshEnabledMainWindow) {
    MainWindow* f = openMain();
    QTest::mouseClick(button(f, names::kSettingsButton), Qt::LeftButton);
    EXPECT_FALSE(f->isEnabled());
    QWidget* settings = window(::settings::names::kWindow);
    ASSERT_NE(settings, nullptr);
    settings->close();
    EXPECT_EQ(window(::settings::names::kWindow), nullptr);
    // After settings closes, a main window is looked up by name again. It must be enabled and
    // visible.
    MainWindow* fresh = window<MainWindow>(names::kWindow);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isEnabled());
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_FALSE(ui::Program::ended());
}

TEST_F(MainWindowTest, ReloadBuildsAFreshWindowOnTheFirstTab) {
    clearBooks();
    addTab("一");
    addTab("二");
    addCategory("二", "食費");
    MainWindow* f = openMain();
    strip(f)->setCurrentIndex(1);
    f->move(ui::toPx(1950), ui::toPx(600));
    // reload(true) first saves the current position, then builds a new window on the first tab at
    // the saved left position.
    ui::MainHost::current()->reload(true);
    EXPECT_EQ(param("帳簿位置x"), "1950");
    EXPECT_EQ(param("帳簿位置y"), "600");
    MainWindow* fresh = window<MainWindow>(names::kWindow);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, f);
    EXPECT_EQ(ui::MainHost::current(), fresh);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_EQ(fresh->currentTab(), "一");
    EXPECT_EQ(fresh->left(), 1950);
    EXPECT_FALSE(ui::Program::ended());

    // The settings window reloads with the flag "999": no password is asked.
    db().execute("UPDATE 個人情報 SET 認証 = ?, フラグ = '999'", {*store::password::oldDigest("pw")});
    // With the flag set to '999', reload passes sign-in once and the flag returns to "000".
    fresh->reload(true);
    MainWindow* third = window<MainWindow>(names::kWindow);
    ASSERT_NE(third, nullptr);
    EXPECT_TRUE(third->isVisible());
    EXPECT_EQ(window(signin::names::kWindow), nullptr);
    EXPECT_EQ(db().query("SELECT フラグ FROM 個人情報").text(0), "000");
    fresh = third;

    // reload(false) closes the window without building a new one, so no main window remains.
    fresh->reload(false);
    EXPECT_EQ(window(names::kWindow), nullptr);
    EXPECT_EQ(ui::MainHost::current(), nullptr);
}

TEST_F(MainWindowTest, KeyboardRunsFromDateThroughRowsToRegister) {
    MainWindow* f = openMain();
    QApplication::setActiveWindow(f);
    EntryRows* rows = f->entries();
    QList<QWidget*> chain = {date(f, 0), date(f, 1), date(f, 2)};
    // The focus order runs through the three date selectors, then through each entry row's
    // category, purpose and amount, and ends on the register button.
    for (int i = 0; i < EntryRows::kRows; ++i) chain << rows->category(i) << rows->purpose(i) << rows->amount(i);
    chain << button(f, names::kRegisterButton);
    chain.first()->setFocus();
    for (int i = 1; i < chain.size(); ++i) {
        // Tab is sent to whichever widget has focus, so each step starts from where the previous
        // one left focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_TRUE(chain[i]->hasFocus()) << "step " << i << " "
                                          << QApplication::focusWidget()->objectName().toStdString();
    }
}

TEST_F(MainWindowTest, ClearButtonEmptiesEntryTexts) {
    MainWindow* f = openMain();
    f->entries()->amount(3)->setText("1200");
    QTest::mouseClick(button(f, names::kClearButton), Qt::LeftButton);
    EXPECT_TRUE(f->entries()->amount(3)->text().isEmpty());
}

TEST_F(MainWindowTest, PanelCountsThePeriodContainingToday) {
    clearBooks();
    addTab("家計");
    // The last argument marks the category for monthly closing, and the closing day is set to 25.
    addCategory("家計", "食費", 99, 99, false, true);
    setClosingDay("家計", "25");
    addEntry("20240224", "家計", "食費", "", 1);
    addEntry("20240226", "家計", "食費", "", 20);
    addEntry("20240310", "家計", "食費", "", 300);
    addEntry("20240325", "家計", "食費", "", 4000);
    MainWindow* f = openMain();
    // Today is 2024-03-10, so the period runs from 2/25 to 3/24. It takes 20 + 300 = 320 and
    // leaves out 2/24 (1) and 3/25 (4000).
    EXPECT_EQ(label(f, names::panelTotal(0))->text(), "320");
    EXPECT_EQ(label(f, names::kPeriodCaption)->text(), "2/25～3/24");
    delete f;
    // On 3/28 the period moves on to 3/25–4/24, which holds only the 4000 entry.
    ui::Clock::set(QDateTime(QDate(2024, 3, 28), QTime(9, 0)));
    f = openMain();
    EXPECT_EQ(label(f, names::panelTotal(0))->text(), "4,000");
    EXPECT_EQ(label(f, names::kPeriodCaption)->text(), "3/25～4/24");
    EXPECT_EQ(label(f, names::kPeriodCaption)->toolTip(), "2024/3/25～2024/4/24 の合計（月締め）");
}

TEST_F(MainWindowTest, PanelSaysWhichPeriodEachTabSums) {
    clearBooks();
    struct Tab { const char* name; bool monthly; const char* clearDate; const char* caption; };
    // Four tabs, one for each kind of caption: monthly, since-clear, all time, and nothing for a
    // tab without categories.
    const Tab tabs[] = {
        {"給料", true, nullptr, "2/1～2/29"},  // monthly closing without a closing day: calendar months
        {"旅行", false, "20240105", "クリア以降"},
        {"車", false, nullptr, "全期間"},
        {"空", false, nullptr, ""},          // no categories: nothing to sum
    };
    for (const Tab& t : tabs) {
        addTab(t.name);
        if (*t.caption) addCategory(t.name, "食費", 99, 99, false, t.monthly);
        // An entry with the category "クリア" and an amount of 0 marks the date from which "クリア以降"
        // counts.
        if (t.clearDate) addEntry(t.clearDate, t.name, "クリア", "", 0);
    }
    ui::Clock::set(QDateTime(QDate(2024, 2, 10), QTime(9, 0)));
    MainWindow* f = openMain();
    for (int i = 0; i < 4; ++i) {
        // As the user clicks the tab.
        QTest::mouseClick(strip(f), Qt::LeftButton, {}, strip(f)->tabRect(i).center());
        EXPECT_EQ(f->currentTab(), tabs[i].name);
        EXPECT_EQ(label(f, names::kPeriodCaption)->text(), QString::fromUtf8(tabs[i].caption)) << tabs[i].name;
    }
}

TEST_F(MainWindowTest, UnusableLedgerAtLoadIsToldAndEnds) {
    // Drops the session's ledger first, so the file can be removed and replaced with text that is
    // not a ledger.
    session().replace(nullptr);
    QFile::remove(ledgerPath());
    QFile bad(ledgerPath());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a ledger");
    bad.close();
    // open fails with a null result, ends the program and names the ledger path in its message.
    EXPECT_EQ(MainWindow::open(session()), nullptr);
    EXPECT_TRUE(ui::Program::ended());
    EXPECT_TRUE(ui::MessageBox::lastText().contains(ledgerPath()));
    EXPECT_EQ(window(names::kWindow), nullptr);
}
