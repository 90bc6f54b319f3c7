#pragma once
#include "platform/ui/PagePrint.h"

class QGraphicsView;

namespace ui {

// A drawing (a chart) on one landscape page, as large as the page allows
// with its own proportions; drawn as lines and text, not as a picture.
class ViewPage : public PageSource {
public:
    explicit ViewPage(QGraphicsView& view) : view_(view) {}
    bool landscape(double) const override { return true; }
    int layout(QPainter&, const QRectF&) override { return 1; }
    void paint(QPainter& p, int page, const QRectF& body) override;

private:
    QGraphicsView& view_;
};

} // namespace ui
