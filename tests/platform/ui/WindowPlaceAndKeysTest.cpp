/*
 * Tests two kinds of window helper. fittedFrame and keepOnScreen move a frame into a screen's work
 * area, shrinking it only when it is resizable and only down to its minimum. pressOnEscape makes
 * an Escape with no modifier that reaches the form click the chosen button. An open drop-down,
 * completion list or cell editor gets that Escape first. The key cases build one shown, active
 * form and send each key to whichever widget has the focus.
 */
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/WindowKeys.h"
#include <QApplication>
#include <QCompleter>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ScreenFit, AFrameIsPulledWhollyIntoTheWorkArea) {
    const QRect area(0, 0, 1280, 1024);
    const QRect second(1280, 0, 1920, 1080);
    const QSize none(0, 0);
    const struct {
        QRect frame, area;
        QSize minimum;
        bool resizable;
        QRect fitted;
    } cases[] = {
        {{100, 100, 600, 400}, area, none, true, {100, 100, 600, 400}},
        {{1000, 900, 600, 400}, area, none, true, {680, 624, 600, 400}},
        {{-50, -20, 600, 400}, area, none, false, {0, 0, 600, 400}},
        // A size saved at another scale: made smaller, down to its minimum.
        {{200, 100, 1650, 900}, area, {658, 476}, true, {0, 100, 1280, 900}},
        {{200, 100, 1650, 1200}, area, {658, 1100}, true, {0, 0, 1280, 1100}},
        // A fixed size larger than the area keeps its top-left corner in it.
        {{200, 100, 1650, 900}, area, none, false, {0, 100, 1650, 900}},
        {{3000, 500, 800, 600}, second, none, true, {2400, 480, 800, 600}},
    };
    // Worked cases: x 1000 + 600 passes 1280, so x becomes 680; y 900 + 400 passes 1024, so y
    // becomes 624. A width of 1650 is cut to 1280 at x 0. A height of 1200 is cut only to its
    // minimum 1100, which still passes 1024, so it sits at y 0. In the second area, whose right
    // edge is 3200, x becomes 2400 and y becomes 1080 - 600 = 480.
    for (const auto& c : cases)
        EXPECT_EQ(ui::fittedFrame(c.frame, c.area, c.minimum, c.resizable), c.fitted)
            << c.frame.x() << "," << c.frame.y() << " " << c.frame.width() << "x" << c.frame.height();
}

// A window shown at a place and size saved elsewhere lands wholly on the screen.
TEST(ScreenFit, AShownWindowLiesOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool resizable : {true, false}) {
        QWidget w;
        w.setMinimumSize(200, 150);
        if (resizable)
            w.resize(screen.width() + 500, screen.height() + 300);
        else
            w.setFixedSize(300, 200);
        // Placed well past the screen's bottom-right corner, and larger than the screen when
        // resizable.
        w.move(screen.right() + 700, screen.bottom() + 400);
        ui::keepOnScreen(&w);
        w.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(screen.contains(w.frameGeometry())) << resizable;
        w.hide();
        // Moved far off to the left and shown again: fitting happens on each showing, not only the
        // first.
        w.move(-5000, 20);
        w.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(screen.contains(w.frameGeometry())) << "every showing, " << resizable;
    }
}

// What is open inside a window takes Escape and Enter first: a drop-down
// list, a completion list, a cell editor. Escape that reaches the window
// presses its button.
class WindowKeys : public ::testing::Test {
protected:
    void SetUp() override {
        form.resize(400, 300);
        combo = new ui::ComboBox(ui::ComboBox::Style::ListOnly, &form);
        combo->addItems({"一", "二", "三"});
        edit = new QLineEdit(&form);
        edit->move(0, 40);
        edit->setCompleter(new QCompleter(QStringList{"食費", "食料"}, edit));
        table = new QTableWidget(2, 2, &form);
        table->move(0, 80);
        closeButton = new ui::CommandButton("閉じる", &form);
        closeButton->move(0, 260);
        ui::pressOnEscape(&form, closeButton);
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        // The spy is created after setup, so only clicks made by key presses are counted.
        clicks = std::make_unique<QSignalSpy>(closeButton, &QAbstractButton::clicked);
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // With no widget given, QTest delivers the key to the focus widget, as a real key press
        // would reach it.
        QTest::keyClick(static_cast<QWidget*>(nullptr), key, m);
    }

    QWidget form;
    ui::ComboBox* combo = nullptr;
    QLineEdit* edit = nullptr;
    QTableWidget* table = nullptr;
    ui::CommandButton* closeButton = nullptr;
    std::unique_ptr<QSignalSpy> clicks;
};

TEST_F(WindowKeys, AnOpenDropDownTakesEscapeAndEnter) {
    combo->setFocus();
    // Alt+Down opens the combo's list as a popup.
    press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(clicks->size(), 0);
    press(Qt::Key_Down, Qt::AltModifier);
    press(Qt::Key_Down);
    // Down moves to the second item and Return picks it, without reaching the window's Escape
    // handling.
    press(Qt::Key_Return);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(clicks->size(), 0);
    press(Qt::Key_Escape);
    EXPECT_EQ(clicks->size(), 1) << "nothing open: the window's Escape";
}

TEST_F(WindowKeys, ACompletionListTakesEscape) {
    edit->setFocus();
    QTest::keyClicks(edit, "x");
    // An empty prefix makes complete() show every entry, so the popup is open whatever was typed.
    edit->completer()->setCompletionPrefix(QString());
    edit->completer()->complete();
    ASSERT_TRUE(edit->completer()->popup()->isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(edit->completer()->popup()->isVisible());
    EXPECT_EQ(clicks->size(), 0);
    press(Qt::Key_Escape);
    EXPECT_EQ(clicks->size(), 1);
}

TEST_F(WindowKeys, AnOpenCellEditorTakesEscape) {
    auto* cell = new QTableWidgetItem("a");
    table->setItem(0, 0, cell);
    table->setFocus();
    table->setCurrentItem(cell);
    table->editItem(cell);
    // Once editing starts, the focus moves from the table to its cell editor.
    ASSERT_NE(QApplication::focusWidget(), table) << "the editor has the focus";
    press(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), table) << "the editor closed";
    EXPECT_EQ(clicks->size(), 0);
    press(Qt::Key_Escape);
    EXPECT_EQ(clicks->size(), 1);
}

TEST_F(WindowKeys, EscapeWithAModifierOrOnADisabledButtonDoesNothing) {
    combo->setFocus();
    // Shift+Escape does not count as Escape here.
    press(Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(clicks->size(), 0);
    closeButton->setEnabled(false);
    // A disabled button is not clicked, even by a plain Escape.
    press(Qt::Key_Escape);
    EXPECT_EQ(clicks->size(), 0);
}

} // namespace
