// Every window as a keyboard and a screen reader meet it: Escape and Enter
// reach an open list before the window, and every input control has a name.
#include "charts/ChartWindow.h"
#include "correct/CorrectionWindow.h"
#include "listwin/ListWindow.h"
#include "mainwin/MainWindow.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TabStrip.h"
#include "settings/CategoryPage.h"
#include "settings/SettingsWindow.h"
#include "signin/SignInWindow.h"
#include "tests/mainwin/WindowTest.h"
#include "tests/support/SpokenNames.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QTest>
#include <functional>

namespace names = mainwin::names;

namespace {

class KeysAndNamesTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ui::Clock::set(QDateTime(QDate(2026, 12, 31), QTime(9, 0)));
        addEntry("20261231", "生活費", "食費", "パン", 300);
    }
    static void activate(QWidget* w) {
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w)) << w->objectName().toStdString();
    }
    // The main window there is, or a new one; active.
    MainWindow* mainNow() {
        MainWindow* f = window<MainWindow>(names::kWindow);
        if (!f) f = MainWindow::open(session());
        EXPECT_NE(f, nullptr);
        if (f) activate(f);
        return f;
    }
    // Clicks a main-window button and gives back the window it opened, active.
    QWidget* openFrom(const char* button, const char* windowName) {
        QTest::mouseClick(control<QAbstractButton>(mainNow(), QLatin1String(button)), Qt::LeftButton);
        QWidget* w = window(QLatin1String(windowName));
        EXPECT_NE(w, nullptr) << windowName;
        if (w) activate(w);
        return w;
    }
    // Keys go where the focus is: to an open list's view while it is open.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
    }
    static void showSettingsPage(QWidget* w, int page) {
        auto* strip = control<ui::TabStrip>(w, QLatin1String(settings::names::kPageStrip));
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(page).center());
    }
    static QString spokenName(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }
};

// In the settings and list windows: Escape on an open drop-down closes the
// list and nothing else; Enter in it picks the entry and presses no button;
// only an Escape that reaches the window closes it.
TEST_F(KeysAndNamesTest, EscapeAndEnterActOnTheOpenListFirst) {
    const struct {
        const char* button;
        const char* window;
        int settingsPage;
        QString list;
    } cases[] = {
        {names::kSettingsButton, settings::names::kWindow, 2, QLatin1String(settings::names::kTabChooser)},
        {names::kSettingsButton, settings::names::kWindow, 2, settings::names::rangeStart(1)},
        {names::kSettingsButton, settings::names::kWindow, 2, QLatin1String(settings::names::kClosingDayChooser)},
        {names::kListButton, listwin::names::kWindow, -1, QLatin1String(listwin::names::kTabChooser)},
        {names::kListButton, listwin::names::kWindow, -1, QLatin1String(listwin::names::kCategoryChooser)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.window, c.list).toStdString());
        ui::MessageBox::clearHistory();
        QWidget* w = openFrom(c.button, c.window);
        ASSERT_NE(w, nullptr);
        if (c.settingsPage >= 0) showSettingsPage(w, c.settingsPage);
        else control<ui::ComboBox>(w, QLatin1String(listwin::names::kTabChooser))->setCurrentIndex(0);
        auto* list = control<ui::ComboBox>(w, c.list);
        list->setFocus();

        press(Qt::Key_Down, Qt::AltModifier);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "Alt+Down opens the list";
        const int shown = list->currentIndex();
        press(Qt::Key_Escape);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_NE(window(QLatin1String(c.window)), nullptr) << "Escape closed the window with the list";
        EXPECT_EQ(list->currentIndex(), shown);

        press(Qt::Key_Down, Qt::AltModifier);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        press(Qt::Key_Down);
        const int highlighted = list->view()->currentIndex().row();
        ASSERT_GE(highlighted, 0);
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        ASSERT_NE(window(QLatin1String(c.window)), nullptr) << "Enter closed the window";
        EXPECT_EQ(list->currentIndex(), highlighted) << "Enter picks the entry";
        EXPECT_TRUE(ui::MessageBox::history().empty()) << ui::MessageBox::lastText().toStdString();
        EXPECT_EQ(count("タブ"), 1);
        EXPECT_EQ(count("データ"), 1);

        activate(w);
        list->setFocus();
        press(Qt::Key_Escape);
        EXPECT_EQ(window(QLatin1String(c.window)), nullptr) << "with nothing open, Escape closes the window";
        MainWindow* main = window<MainWindow>(names::kWindow);
        ASSERT_NE(main, nullptr);
        EXPECT_TRUE(main->isEnabled());
    }
}

// A screen reader names every control that takes input, and says which row
// a control of the entry rows belongs to.
TEST_F(KeysAndNamesTest, EveryInputControlOfEveryWindowHasAName) {
    MainWindow* f = mainNow();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(unnamedInputControls(f), QStringList());
    EXPECT_EQ(spokenName(control<QWidget>(f, names::entryCategory(2))), "カテゴリ 3行目");
    EXPECT_EQ(spokenName(control<QWidget>(f, names::entryPurpose(2))), "用途 3行目");
    EXPECT_EQ(spokenName(control<QWidget>(f, names::entryAmount(2))), "金額 3行目");
    // A drop-down's name on this system is its value; the name it is known by is its own.
    EXPECT_EQ(control<QWidget>(f, names::dateSelector(1))->accessibleName(), "月");

    const struct {
        const char* button;
        const char* window;
    } opened[] = {
        {names::kSettingsButton, settings::names::kWindow},
        {names::kListButton, listwin::names::kWindow},
        {names::kCorrectionButton, correct::names::kWindow},
    };
    for (const auto& o : opened) {
        QWidget* w = openFrom(o.button, o.window);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(unnamedInputControls(w), QStringList()) << o.window;
        if (QLatin1String(o.window) == QLatin1String(correct::names::kWindow)) {
            EXPECT_EQ(spokenName(control<QWidget>(w, correct::names::categoryBox(2))), "カテゴリ 3行目");
            EXPECT_EQ(spokenName(control<QWidget>(w, correct::names::deleteTick(0))), "削除 1行目");
        }
        if (QLatin1String(o.window) == QLatin1String(settings::names::kWindow)) {
            EXPECT_EQ(spokenName(control<QWidget>(w, settings::names::rangeEnd(4))), "集計範囲の終了 5行目");
        }
        w->close();
        flush();
    }
    auto* charts = new ChartWindow(session(), "生活費", QString(), "20261201", "20261231");
    EXPECT_EQ(unnamedInputControls(charts), QStringList());
    delete charts;
    auto* signIn = new SignInWindow(session());
    EXPECT_EQ(unnamedInputControls(signIn), QStringList());
    delete signIn;
}

} // namespace
