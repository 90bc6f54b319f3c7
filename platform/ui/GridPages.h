#pragma once
#include "platform/ui/PagePrint.h"
#include <QFont>
#include <QHash>

class QFontMetricsF;
#include <vector>

namespace ui {

class FlexGrid;
class GridModel;

// A grid's rows on pages: the header row and the fixed columns on every
// page, as many rows as fit below them, and the other columns in bands as
// wide as the page, the next band on further pages (all rows of a band, then
// the next band). Empty rows at the end are left out.
class GridPages : public PageSource {
public:
    explicit GridPages(const FlexGrid& grid);

    bool landscape(double portraitWidthPt) const override;
    int layout(QPainter& p, const QRectF& body) override;
    void paint(QPainter& p, int page, const QRectF& body) override;

    // The bands' columns, after layout (the fixed ones first in each).
    const std::vector<std::vector<int>>& bands() const { return bands_; }
    int rowsPerPage() const { return rowsPerPage_; }

private:
    const GridModel& model_;
    // Column widths in points, as the grid shows them.
    std::vector<double> widthsPt_;
    int fixedCols_;
    int fixedRows_;
    int lastRow_; // the last row with any text
    QFont font_;
    QFont headerFont_;
    // Laid out:
    double scale_ = 1;      // device units per point
    double rowHeight_ = 0;
    double ascent_ = 0;
    double pad_ = 0;
    int rowsPerPage_ = 1;
    int rowPages_ = 1;
    std::vector<std::vector<int>> bands_;
    // Widths of texts met before: dates, categories and amounts repeat.
    QHash<QString, double> advances_;
    double advancesScale_ = 0;
    double advance(const QFontMetricsF& fm, const QString& text);
};

} // namespace ui
