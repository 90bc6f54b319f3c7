#pragma once
#include <QProxyStyle>

namespace ui {

// The platform's style with what the windows expect of it: passwords masked
// with "*", a clearly visible focus ring (drawn by QFocusFrame) and narrow
// cell padding in grids, so a date fits its column.
class ProgramStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    static constexpr int kRingWidth = 2;
    // Space either side of a grid cell's text, in pixels.
    static constexpr int kCellPadding = 2;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* data = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Keeps one focus ring around whichever control has the focus.
void followFocus();

} // namespace ui
