/*
 * Converts twips to pixels at a fixed 15 per pixel, places controls, and builds the program font
 * and control-array names.
 */
#include "platform/ui/Twips.h"
#include <cmath>

namespace ui {

// Rounds to the nearest pixel: 100 twips gives 6.67, which rounds to 7.
int toPx(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }
double toTwips(int px) { return double(px) * kTwipsPerPixel; }

void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(toPx(left), toPx(top), toPx(width), toPx(height));
}

QFont programFont(double points, bool bold) {
    QFont f(QStringLiteral("ＭＳ Ｐゴシック"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

QString arrayName(const QString& base, int index) {
    return QStringLiteral("%1(%2)").arg(base).arg(index);
}

} // namespace ui
