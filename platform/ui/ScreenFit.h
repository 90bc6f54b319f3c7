#pragma once
#include <QRect>

class QWidget;

namespace ui {

// The place a window's frame should take on a screen's work area: the same
// place when it fits, else moved (and, when it may shrink, made smaller down
// to its minimum) until it lies wholly inside.
QRect fittedFrame(const QRect& frame, const QRect& area, const QSize& minimum, bool resizable);

// Pulls a top-level window wholly onto the screen it mostly lies on (the
// nearest one when it lies on none) every time it is shown: a size or place
// saved with another screen or scale must not leave a part of it out of reach.
void keepOnScreen(QWidget* window);
// The same once, now.
void fitOnScreen(QWidget* window);

} // namespace ui
