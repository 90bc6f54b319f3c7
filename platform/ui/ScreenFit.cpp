/*
 * Keeps top-level windows inside a screen's work area. fitOnScreen picks the screen whose work
 * area shares the most area with the frame, or the nearest one when none does. It lets fittedFrame
 * compute the clamped frame and applies the size and the position separately. keepOnScreen
 * attaches a Keeper filter that calls fitOnScreen on each Show event, and again once pending
 * events are handled.
 */
#include "platform/ui/ScreenFit.h"
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <climits>

namespace ui {

namespace {

// The largest overlap wins; only a strictly larger area replaces the best, so on a tie the screen
// listed first is kept.
QScreen* screenFor(const QRect& frame) {
    QScreen* best = nullptr;
    qint64 bestShared = 0;
    for (QScreen* s : QGuiApplication::screens()) {
        const QRect shared = s->availableGeometry().intersected(frame);
        const qint64 size = shared.isEmpty() ? 0 : qint64(shared.width()) * shared.height();
        if (size > bestShared) bestShared = size, best = s;
    }
    if (best) return best;
    // On none: the nearest.
    qint64 nearest = LLONG_MAX;
    // Squared distance between centres in 64 bits: no square root is needed, and far-off frames
    // cannot overflow.
    for (QScreen* s : QGuiApplication::screens()) {
        const QPoint d = s->availableGeometry().center() - frame.center();
        const qint64 dist = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (dist < nearest) nearest = dist, best = s;
    }
    // The primary screen is used only when the screen list gave nothing.
    return best ? best : QGuiApplication::primaryScreen();
}

// Clamps one axis. Start 900, length 300 and area 0..1000 give 700. A length at least the area's
// gives the area start, so the top or left edge stays reachable.
int pulledIn(int start, int length, int areaStart, int areaLength) {
    if (length >= areaLength) return areaStart;
    return qBound(areaStart, start, areaStart + areaLength - length);
}

// Parented to the window, so it is deleted with it.
class Keeper : public QObject {
public:
    explicit Keeper(QWidget* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            fitOnScreen(window_);
            // Once more when the window has settled: its frame, and a size
            // set while it was shown, are known only then.
            QPointer<QWidget> w = window_;
            // The QPointer makes the deferred call skip a window that was deleted, or hidden,
            // before it runs.
            QTimer::singleShot(0, window_, [w] { if (w && w->isVisible()) fitOnScreen(w); });
        }
        // Never consumes the event, so the window still receives its Show.
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

QRect fittedFrame(const QRect& frame, const QRect& area, const QSize& minimum, bool resizable) {
    QSize size = frame.size();
    if (resizable) {
        // Shrinks to the area but never below the minimum; a minimum larger than the area leaves
        // an oversize frame that pulledIn pins to the area's start.
        size.setWidth(qMax(qMin(size.width(), area.width()), minimum.width()));
        size.setHeight(qMax(qMin(size.height(), area.height()), minimum.height()));
    }
    return {QPoint(pulledIn(frame.x(), size.width(), area.x(), area.width()),
                   pulledIn(frame.y(), size.height(), area.y(), area.height())),
            size};
}

void fitOnScreen(QWidget* window) {
    if (!window || !window->isWindow() || window->isMinimized() || window->isMaximized() || window->isFullScreen())
        return;
    const QRect frame = window->frameGeometry();
    QScreen* screen = screenFor(frame);
    if (!screen) return;
    // Decoration size. The minimum and resize() work in client size while the fit works in frame
    // size, so this converts between them.
    const QSize extra = frame.size() - window->size();
    // A window whose minimum equals its maximum cannot change size, so it is only moved.
    const bool resizable = window->minimumSize() != window->maximumSize();
    const QRect fitted = fittedFrame(frame, screen->availableGeometry(), window->minimumSize() + extra, resizable);
    if (fitted.size() != frame.size()) window->resize(fitted.size() - extra);
    if (fitted.topLeft() != frame.topLeft()) window->move(fitted.topLeft());
}

void keepOnScreen(QWidget* window) { window->installEventFilter(new Keeper(window)); }

} // namespace ui
