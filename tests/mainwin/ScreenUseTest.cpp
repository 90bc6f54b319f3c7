// The windows as a user meets them on screen and at the keyboard: whole
// totals and dates, numbers to the right, Enter, Escape and Tab, masks.
#include "correct/CorrectionWindow.h"
#include "listwin/ListWindow.h"
#include "mainwin/EntryRows.h"
#include "mainwin/MainWindow.h"
#include "settings/PasswordPage.h"
#include "settings/SettingsWindow.h"
#include "settings/TabListPage.h"
#include "signin/SignInWindow.h"
#include "tests/mainwin/WindowTest.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include <QFocusFrame>
#include <QRadioButton>
#include <QStyle>
#include <QTest>
#include <functional>

namespace names = mainwin::names;

namespace {

// Helpers that drive the windows as a user does: open or reuse the main window, click a button
// that opens another window, and send keys to whatever holds the focus. Each helper waits until
// the window it activates is active.
class ScreenUseTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Pins the clock at 2026-12-31 09:00, so entries the tests date 20261231 fall on the day
        // the windows take as today.
        ui::Clock::set(QDateTime(QDate(2026, 12, 31), QTime(9, 0)));
    }
    // The main window, shown and active, as after start-up.
    MainWindow* openMain() {
        MainWindow* f = MainWindow::open();
        // ASSERT_* works only in functions returning void, so a failed open is recorded with
        // EXPECT and the pointer is still returned.
        EXPECT_NE(f, nullptr);
        activate(f);
        return f;
    }
    // The main window there is, or a new one; active.
    MainWindow* mainNow() {
        // Reuses a main window that already exists, so tests looping over several windows keep
        // one; a new one is opened only when none is found.
        MainWindow* f = window<MainWindow>(names::kWindow);
        if (!f) return openMain();
        activate(f);
        return f;
    }
    static void activate(QWidget* w) {
        w->activateWindow();
        // The object name in the failure message tells which window never became active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << w->objectName().toStdString();
    }
    // Clicks a main-window button and gives back the window it opened, active.
    QWidget* openFrom(MainWindow* f, const char* button, const char* windowName) {
        // The window the click opens is found afterwards by its object name.
        QTest::mouseClick(control<QAbstractButton>(f, QLatin1String(button)), Qt::LeftButton);
        QWidget* w = window(QLatin1String(windowName));
        EXPECT_NE(w, nullptr) << windowName;
        // Activation is skipped when no window appeared; the caller's ASSERT on null then reports
        // it.
        if (w) activate(w);
        return w;
    }
    // Keys go where the focus is, as a user's do.
    static void press(Qt::Key key) { QTest::keyClick(static_cast<QWidget*>(nullptr), key); }
};

// Three totals of very different widths: ten digits negative, nine digits, and one digit. Every
// visible panel row must draw its text within the label's text room and carry that same text as
// its tooltip.
TEST_F(ScreenUseTest, EveryTotalIsShownWholeInItsBox) {
    const struct { const char* category; qlonglong amount; const char* shown; } cases[] = {
        {"食費", -2209732740LL, "-2,209,732,740"},
        {"日用品", 508863510, "508,863,510"},
        {"住居費", 7, "7"},
    };
    for (const auto& c : cases) addEntry("20261231", "生活費", c.category, "x", c.amount);
    MainWindow* f = openMain();
    // Hidden rows are skipped: only totals on screen must fit.
    for (int i = 0; i < 20; ++i) {
        ui::Label* total = control<ui::Label>(f, names::panelTotal(i));
        if (!total->isVisible()) continue;
        const QString text = total->text();
        EXPECT_LE(QFontMetrics(total->font()).horizontalAdvance(text), total->textRoom()) << text.toStdString();
        EXPECT_EQ(total->toolTip(), text);
    }
    // The first three rows hold the three categories in order, grouped by thousands. For example,
    // −2209732740 shows whole as "-2,209,732,740".
    for (int i = 0; i < 3; ++i) EXPECT_EQ(control<ui::Label>(f, names::panelTotal(i))->text(), cases[i].shown);
    // Only what does not fit is made smaller.
    EXPECT_LT(control<ui::Label>(f, names::panelTotal(0))->font().pointSizeF(), 11.25);
    EXPECT_DOUBLE_EQ(control<ui::Label>(f, names::panelTotal(2))->font().pointSizeF(), 11.25);
}

// Fills the first entry row (食費, パン, 500) and presses Return with the register button focused. One
// row in データ afterwards proves Return worked as a click; on failure the last message text shows
// why registration was refused.
TEST_F(ScreenUseTest, EnterOnTheFocusedRegisterButtonRegisters) {
    MainWindow* f = openMain();
    ui::ComboBox* category = f->entries()->category(0);
    category->showPopup();  // the list is filled as it opens
    category->hidePopup();
    category->setCurrentText("食費");
    // Stops the test if 食費 was not among the loaded items, since registering would then show
    // nothing.
    ASSERT_EQ(category->currentText(), "食費");
    f->entries()->purpose(0)->setCurrentText("パン");
    f->entries()->amount(0)->setText("500");
    control<QWidget>(f, QLatin1String(names::kRegisterButton))->setFocus();
    press(Qt::Key_Return);
    EXPECT_EQ(count("データ"), 1) << ui::MessageBox::lastText().toStdString();
}

// The list, correction and settings windows: Escape and Enter on a focused
// "閉じる" both close, writing nothing but the window's place.
TEST_F(ScreenUseTest, EscapeAndEnterOnCloseCloseTheWindow) {
    // Each case gives the main-window button that opens the window, the window's object name and
    // its close button. Each window is opened twice: closed once by Escape and once by Enter on
    // the focused close button.
    const struct { const char* button; const char* window; const char* close; } cases[] = {
        {names::kListButton, listwin::names::kWindow, listwin::names::kCloseButton},
        {names::kCorrectionButton, correct::names::kWindow, correct::names::kCloseButton},
        {names::kSettingsButton, settings::names::kWindow, settings::names::kCloseButton},
    };
    // One entry, so counting データ gives a known 1 against which to check that closing added
    // nothing.
    addEntry("20261231", "生活費", "食費", "パン", 300);
    for (const auto& c : cases)
        for (const bool escape : {true, false}) {
            const QString what = QStringLiteral("%1 %2").arg(c.window, escape ? "Escape" : "Enter");
            // mainNow reactivates the main window left from the round before, so the button click
            // lands in an active window.
            QWidget* w = openFrom(mainNow(), c.button, c.window);
            ASSERT_NE(w, nullptr);
            if (escape) {
                press(Qt::Key_Escape);
            } else {
                control<QWidget>(w, QLatin1String(c.close))->setFocus();
                // Key_Enter is the keypad key; the register test above uses Key_Return.
                press(Qt::Key_Enter);
            }
            EXPECT_EQ(window(QLatin1String(c.window)), nullptr) << what.toStdString();
            MainWindow* main = window<MainWindow>(names::kWindow);
            ASSERT_NE(main, nullptr);
            // Once the other window is gone, the main window must be enabled again.
            EXPECT_TRUE(main->isEnabled()) << what.toStdString();
            EXPECT_EQ(count("データ"), 1);
            EXPECT_EQ(count("タブ"), 1);
        }
}

// Tab leaves a grid for the next control, the arrows move within it, and
// the control with the focus wears a ring.
TEST_F(ScreenUseTest, TabLeavesEachGrid) {
    // Entries dated 20261201 to 20261203 give the list grid several rows to move between with
    // Down; addTab adds a second tab, 二.
    for (int d = 1; d <= 3; ++d) addEntry(QStringLiteral("2026120%1").arg(d), "生活費", "食費", "x", d);
    addTab("二");
    // A page of −1 marks the list window, which has no page strip and is filled by choosing 生活費
    // and pressing extract. A page of 0 or more selects that settings page through its strip.
    const struct { const char* button; const char* window; int page; const char* grid; } cases[] = {
        {names::kListButton, listwin::names::kWindow, -1, listwin::names::kGrid},
        {names::kSettingsButton, settings::names::kWindow, 1, settings::names::kTabGrid},
    };
    for (const auto& c : cases) {
        QWidget* w = openFrom(mainNow(), c.button, c.window);
        ASSERT_NE(w, nullptr);
        if (c.page >= 0) control<ui::TabStrip>(w, QLatin1String(settings::names::kPageStrip))->setCurrentIndex(c.page);
        if (c.page < 0) {
            control<ui::ComboBox>(w, QLatin1String(listwin::names::kTabChooser))->setCurrentText("生活費");
            QTest::mouseClick(control<QAbstractButton>(w, QLatin1String(listwin::names::kExtractButton)), Qt::LeftButton);
        }
        auto* grid = control<ui::FlexGrid>(w, QLatin1String(c.grid));
        grid->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), grid) << c.window;
        // The current row before Down. Down must change it while the focus stays in the grid.
        const int row = grid->currentIndex().row();
        press(Qt::Key_Down);
        EXPECT_EQ(QApplication::focusWidget(), grid) << c.window;
        EXPECT_NE(grid->currentIndex().row(), row) << c.window;

        // The window's QFocusFrame must surround whichever widget has the focus: first the grid,
        // then the control Tab moves to.
        auto* ring = w->findChild<QFocusFrame*>();
        ASSERT_NE(ring, nullptr) << c.window;
        EXPECT_TRUE(ring->isVisible());
        EXPECT_TRUE(ring->geometry().contains(grid->geometry())) << c.window;

        press(Qt::Key_Tab);
        QWidget* next = QApplication::focusWidget();
        EXPECT_NE(next, grid) << c.window;
        ASSERT_NE(next, nullptr);
        // Tab must stop at a control in the same window, not move to another top-level window.
        EXPECT_EQ(next->window(), w);
        EXPECT_TRUE(ring->geometry().contains(next->geometry())) << c.window;
        // The window is closed so the next case opens its own from the main window.
        w->close();
    }
}

// Checks the settings password box and the sign-in password box. Both must use Password echo mode,
// and their style must give '*' as the mask character.
TEST_F(ScreenUseTest, PasswordsAreMaskedWithAsterisks) {
    MainWindow* f = openMain();
    QWidget* settings = openFrom(f, names::kSettingsButton, settings::names::kWindow);
    ASSERT_NE(settings, nullptr);
    // The sign-in window is made without being shown and is deleted after the loop.
    auto* signIn = new SignInWindow;
    for (auto* box : {control<QLineEdit>(settings, QLatin1String(settings::names::kPasswordBox)),
                      control<QLineEdit>(signIn, QLatin1String(signin::names::kPasswordBox))}) {
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        // The style hint returns the mask as a character code, hence the comparison with int('*').
        EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, box), int('*'));
    }
    delete signIn;
}

// The list window, both formats: the whole date shows, numbers go right.
TEST_F(ScreenUseTest, ListShowsWholeDatesAndNumbersToTheRight) {
    // The purpose "123" looks like a number but must stay left-aligned as text; −500 adds a
    // negative amount.
    addEntry("20261231", "生活費", "食費", "123", 1234567);
    addEntry("20261231", "生活費", "日用品", "洗剤", -500);
    MainWindow* f = openMain();
    QWidget* w = openFrom(f, names::kListButton, listwin::names::kWindow);
    ASSERT_NE(w, nullptr);
    control<ui::ComboBox>(w, QLatin1String(listwin::names::kTabChooser))->setCurrentText("生活費");
    auto* grid = control<ui::FlexGrid>(w, QLatin1String(listwin::names::kGrid));
    // In list format the date is column 0, the purpose column 2, and numbers start at column 3. In
    // table format the purpose is column 1 and numbers start at 2. Row 0 is the header.
    const struct { const char* option; int dateCol, purposeCol, firstNumberCol; } formats[] = {
        {listwin::names::kListFormat, 0, 2, 3},
        {listwin::names::kTableFormat, 0, 1, 2},
    };
    for (const auto& format : formats) {
        QTest::mouseClick(control<QRadioButton>(w, QLatin1String(format.option)), Qt::LeftButton);
        QTest::mouseClick(control<QAbstractButton>(w, QLatin1String(listwin::names::kExtractButton)), Qt::LeftButton);
        // After each extraction, row 1 column 0 must show the whole date in dotted form.
        ASSERT_EQ(grid->text(1, 0), "2026.12.31") << format.option;

        // A cell's text keeps the style's margin either side and the grid line.
        const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
        // For example, a focus-frame margin of 2 gives a margin of 3, and a 90-pixel column leaves
        // 90 − 1 − 6 = 83 pixels for "2026.12.31".
        const int room = grid->columnWidth(format.dateCol) - 1 - 2 * margin;
        EXPECT_LE(QFontMetrics(grid->font()).horizontalAdvance(QStringLiteral("2026.12.31")), room) << format.option;

        // Keeps only the horizontal part of the model's alignment, so vertical centring does not
        // affect the comparisons.
        auto align = [&](int r, int c) {
            return Qt::Alignment(grid->model()->index(r, c).data(Qt::TextAlignmentRole).toInt()) & Qt::AlignHorizontal_Mask;
        };
        // Header cells are left-aligned in every column, number columns included.
        for (int c = 0; c < grid->columnCount(); ++c) EXPECT_EQ(align(0, c), Qt::AlignLeft) << "header " << c;
        for (int r = 1; r <= 2; ++r) {
            EXPECT_EQ(align(r, format.dateCol), Qt::AlignLeft);
            EXPECT_EQ(align(r, format.purposeCol), Qt::AlignLeft) << grid->text(r, format.purposeCol).toStdString();
            // Empty cells are skipped; only number cells that hold text must be right-aligned.
            for (int c = format.firstNumberCol; c < grid->columnCount(); ++c)
                if (!grid->text(r, c).isEmpty()) {
                    EXPECT_EQ(align(r, c), Qt::AlignRight) << r << "," << c;
                }
        }
    }
}

// A frame's caption sits on its border; its option buttons lie inside, below it.
TEST_F(ScreenUseTest, FramesCarryTheirCaptionsOnTheBorder) {
    QWidget* w = openFrom(openMain(), names::kListButton, listwin::names::kWindow);
    ASSERT_NE(w, nullptr);
    for (const char* name : {listwin::names::kFormatFrame, listwin::names::kPeriodFrame}) {
        auto* frame = control<ui::Frame>(w, QLatin1String(name));
        const QRect caption = frame->captionRect();
        // The caption rectangle must straddle the border's top line, with its top at or above it
        // and its bottom at or below it.
        EXPECT_LE(caption.top(), frame->borderTop()) << name;
        EXPECT_GE(caption.bottom(), frame->borderTop()) << name;
        for (QRadioButton* o : frame->findChildren<QRadioButton*>()) {
            // Every option button must start below the caption and lie wholly inside the frame.
            EXPECT_GT(o->y(), caption.bottom()) << o->objectName().toStdString();
            EXPECT_TRUE(frame->rect().contains(o->geometry())) << o->objectName().toStdString();
        }
    }
}

} // namespace
