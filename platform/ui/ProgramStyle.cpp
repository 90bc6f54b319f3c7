#include "platform/ui/ProgramStyle.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QFocusFrame>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QTabBar>

namespace ui {

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* data) const {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, data);
}

int ProgramStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin) {
        // How far the ring stands outside its control.
        if (qobject_cast<const QFocusFrame*>(widget)) return kRingWidth;
        // An item's text keeps this margin plus one pixel from the cell's edges.
        if (qobject_cast<const QAbstractItemView*>(widget)) return kCellPadding - 1;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    if (element == CE_FocusFrame) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        QPen pen(option->palette.color(QPalette::Active, QPalette::Highlight), kRingWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        const qreal half = kRingWidth / 2.0;
        painter->drawRect(QRectF(option->rect).adjusted(half, half, -half, -half));
        painter->restore();
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void followFocus() {
    static QPointer<QFocusFrame> ring;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        // The ring lives among its control's siblings and goes with their window.
        // A tab strip shows its focus on the tab itself; its area is the whole page.
        if (!now || now->isWindow() || qobject_cast<QTabBar*>(now)) {
            if (ring) ring->setWidget(nullptr);
            return;
        }
        if (!ring) ring = new QFocusFrame(now->parentWidget());
        ring->setWidget(now);
    });
}

} // namespace ui
