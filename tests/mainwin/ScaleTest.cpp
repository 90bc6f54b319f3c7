// At a display scale of 200 % every window keeps its size in logical pixels,
// draws at twice the pixels, and every control stays inside its window.
#include "correct/CorrectionWindow.h"
#include "listwin/ListWindow.h"
#include "mainwin/MainWindow.h"
#include "settings/SettingsWindow.h"
#include "signin/SignInWindow.h"
#include "tests/mainwin/WindowTest.h"
#include "platform/ui/Clock.h"
#include "platform/ui/TabStrip.h"
#include <QFocusFrame>
#include <QTest>
#include <functional>

namespace {

// Pins the date to 2026-12-31, the day of the entry the test adds.
class ScaleTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ui::Clock::set(QDateTime(QDate(2026, 12, 31), QTime(9, 0)));
    }
};

// Waits until the window is shown, checks that it draws at twice its size in pixels, then maps
// each visible child into window coordinates and requires that the window contains it.
void expectInside(QWidget* w, const QString& what) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << what.toStdString();
    EXPECT_DOUBLE_EQ(w->devicePixelRatioF(), 2.0) << what.toStdString();
    EXPECT_EQ(w->grab().size(), w->size() * 2) << what.toStdString();
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // The focus ring stands just outside its control by design.
        if (!c->isVisibleTo(w) || c->isWindow() || qobject_cast<QFocusFrame*>(c)) continue;
        const QRect r(c->mapTo(w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(w->rect().contains(r)) << what.toStdString() << ": " << c->objectName().toStdString() << " at "
                                           << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
}

TEST_F(ScaleTest, EveryControlStaysInsideItsWindow) {
    // Adds a large negative amount so that the windows show long figures.
    addEntry("20261231", "生活費", "食費", "パン", -2209732740LL);
    MainWindow* main = MainWindow::open(session());
    ASSERT_NE(main, nullptr);
    expectInside(main, "main");
    // The logical width equals the main window's 8535 twips converted to pixels, so the size does
    // not depend on the scale.
    EXPECT_EQ(main->width(), ui::toPx(8535));

    // Each of these windows is created, shown, checked and deleted in turn.
    const std::function<QWidget*()> windows[] = {
        [this] { return new ListWindow(session()); },
        [this] { return new CorrectionWindow(session()); },
        [this] { return new SignInWindow(session()); },
    };
    for (const auto& make : windows) {
        QWidget* w = make();
        w->show();
        expectInside(w, w->objectName());
        delete w;
    }

    auto* settings = new SettingsWindow(session());
    settings->show();
    auto* strip = settings->findChild<ui::TabStrip*>(QLatin1String(settings::names::kPageStrip));
    // Each page of the settings window is shown in turn, so controls on hidden pages are checked
    // too.
    for (int page = 0; page < strip->count(); ++page) {
        strip->setCurrentIndex(page);
        expectInside(settings, QStringLiteral("settings page %1").arg(page));
    }
    delete settings;
}

} // namespace
