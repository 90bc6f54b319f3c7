#include "platform/ui/Frame.h"
#include <QPainter>

namespace ui {

namespace {
// The caption's distance from the frame's left edge and its space either side.
constexpr int kCaptionLeft = 6;
constexpr int kCaptionGap = 2;
} // namespace

int Frame::borderTop() const { return fontMetrics().height() / 2; }

QRect Frame::captionRect() const {
    const QFontMetrics fm = fontMetrics();
    return QRect(kCaptionLeft, 0, fm.horizontalAdvance(title()) + 2 * kCaptionGap, fm.height());
}

void Frame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect box = rect().adjusted(0, borderTop(), -2, -2);
    // Etched: a shadow line with a light one beside it.
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(box);
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(box.translated(1, 1));
    if (title().isEmpty()) return;
    const QRect caption = captionRect();
    p.fillRect(caption, palette().color(QPalette::Window));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, title());
}

} // namespace ui
