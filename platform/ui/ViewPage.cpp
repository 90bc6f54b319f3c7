/*
 * Prints the view's visible viewport, scaled to the page body with proportions kept.
 */
#include "platform/ui/ViewPage.h"
#include <QGraphicsView>

namespace ui {

void ViewPage::paint(QPainter& p, int, const QRectF& body) {
    view_.render(&p, body, view_.viewport()->rect(), Qt::KeepAspectRatio);
}

} // namespace ui
