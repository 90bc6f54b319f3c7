/*
 * Keeps a label's text inside its box by stepping the font down from the size recorded when
 * shrinking was switched on. Each change of text, boldness or size fits it again. The tooltip
 * carries the whole text unless a tooltip of its own was set.
 */
#include "platform/ui/Label.h"
#include <QFontMetricsF>

namespace ui {

namespace {
constexpr double kSmallestPoints = 4;
constexpr double kStep = 0.25;
} // namespace

void Label::setText(const QString& s) {
    QLabel::setText(s);
    if (shrink_) fit();
}

void Label::setBold(bool b) {
    QFont f = font();
    f.setBold(b);
    setFont(f);
    if (shrink_) fit();
}

void Label::setShrinkToFit(bool on) {
    shrink_ = on;
    fullPoints_ = font().pointSizeF();
    if (on) fit();
}

int Label::textRoom() const { return roomAt(font()); }

int Label::roomAt(const QFont& f) const {
    // A framed label without an indent of its own keeps half an "x" from its
    // aligned edge, as QLabel lays it out.
    int in = indent();
    if (in < 0) in = frameWidth() > 0 ? QFontMetrics(f).horizontalAdvance(QLatin1Char('x')) / 2 - margin() : 0;
    return contentsRect().width() - 2 * margin() - qMax(0, in);
}

void Label::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    if (shrink_) fit();
}

void Label::fit() {
    QFont f = font();
    // Starts again from the full size each time, so a label that widens gets its larger font back.
    f.setPointSizeF(fullPoints_);
    // Steps of 0.25 points, stopping at 4 points even if the text is still too wide. For example,
    // from 4.25 one step gives 4, and the loop ends there.
    while (f.pointSizeF() > kSmallestPoints && QFontMetricsF(f).horizontalAdvance(text()) > roomAt(f))
        f.setPointSizeF(f.pointSizeF() - kStep);
    if (f != font()) setFont(f);
    setToolTip(ownTip_.isEmpty() ? text() : ownTip_);
}

void Label::setOwnToolTip(const QString& tip) {
    ownTip_ = tip;
    setToolTip(tip.isEmpty() && shrink_ ? text() : tip);
}

} // namespace ui
