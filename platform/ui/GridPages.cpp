/*
 * Prints a FlexGrid's texts across pages. The constructor copies the column widths in points and
 * trims the last rows that hold no text. layout() measures with the painter's device, widens
 * columns, and divides the rows into row pages and the columns into bands. Each band repeats the
 * fixed columns. paint() draws one page and needs layout() to have run first with the same
 * painter. Pages count through every row page of the first band before the next band, and the
 * fixed rows head every page.
 */
#include "platform/ui/GridPages.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/Twips.h"
#include <QPainter>

namespace ui {

GridPages::GridPages(const FlexGrid& grid)
    : model_(*grid.gridModel()), fixedCols_(qMin(grid.gridModel()->fixedCols(), grid.columnCount())),
      fixedRows_(qMin(grid.gridModel()->fixedRows(), grid.rowCount())), font_(programFont(9)),
      headerFont_(programFont(9, true)) {
    // A point is 20 twips, so a column of 1800 twips is 90 pt.
    for (int c = 0; c < grid.columnCount(); ++c) widthsPt_.push_back(grid.twipsColumnWidth(c) / 20.0);
    lastRow_ = model_.rowCount() - 1;
    auto empty = [&](int r) {
        for (int c = 0; c < model_.columnCount(); ++c)
            if (!model_.text(r, c).isEmpty()) return false;
        return true;
    };
    while (lastRow_ >= fixedRows_ && empty(lastRow_)) --lastRow_;
}

// Landscape is asked for when the columns together are wider than the portrait width given.
bool GridPages::landscape(double portraitWidthPt) const {
    double all = 0;
    for (double w : widthsPt_) all += w;
    return all > portraitWidthPt;
}

int GridPages::layout(QPainter& p, const QRectF& body) {
    p.setFont(font_);
    const QFontMetricsF fm = p.fontMetrics();
    // scale_ is device pixels per point; a 600 dpi device gives about 8.33.
    scale_ = p.device()->logicalDpiX() / 72.0;
    rowHeight_ = fm.height() * 1.35;
    ascent_ = fm.ascent();
    pad_ = fm.averageCharWidth() * 0.5;

    // Screen and paper measure text differently: a column is widened to what
    // its heading and a sample of its rows need on paper.
    const QFontMetricsF bold(headerFont_, p.device());
    const int sampleEnd = qMin(lastRow_, 300);
    for (int c = 0; c < int(widthsPt_.size()); ++c) {
        double need = 0;
        for (int r = 0; r < fixedRows_; ++r) need = qMax(need, bold.horizontalAdvance(model_.text(r, c)));
        // Every row up to row 300 is measured, then the loop jumps to the last three rows: with
        // lastRow_ 1000 it visits rows up to 300, then 998, 999 and 1000.
        for (int r = fixedRows_; r <= lastRow_; r = r < sampleEnd ? r + 1 : qMax(r + 1, lastRow_ - 2))
            need = qMax(need, fm.horizontalAdvance(model_.text(r, c)));
        // Up to half as wide again; longer texts stop at the column's edge.
        const double needPt = (need + 2 * pad_ + 1) / scale_;
        // A column is never narrowed and grows at most by half: 60 pt needing 100 becomes 90, and
        // 60 pt needing 50 stays 60.
        widthsPt_[size_t(c)] = qMax(widthsPt_[size_t(c)], qMin(needPt, widthsPt_[size_t(c)] * 1.5));
    }

    const int headerRows = qMax(1, fixedRows_);
    // At least one header row is reserved even without fixed rows; a body of 700 px with rows of
    // 20 px holds 35 - 1 = 34 rows.
    rowsPerPage_ = qMax(1, int(body.height() / rowHeight_) - headerRows);
    const int bodyRows = qMax(0, lastRow_ - fixedRows_ + 1);
    // Rounds up and gives at least one page: 100 body rows at 34 a page make 3 row pages.
    rowPages_ = qMax(1, (bodyRows + rowsPerPage_ - 1) / rowsPerPage_);

    // Bands of the other columns, each as wide as the page leaves beside the fixed ones.
    double fixedWidth = 0;
    std::vector<int> fixed;
    for (int c = 0; c < fixedCols_; ++c) {
        fixed.push_back(c);
        fixedWidth += widthsPt_[size_t(c)] * scale_;
    }
    bands_.clear();
    std::vector<int> band = fixed;
    double used = fixedWidth;
    for (int c = fixedCols_; c < int(widthsPt_.size()); ++c) {
        const double w = widthsPt_[size_t(c)] * scale_;
        // A band always takes at least one non-fixed column, even one wider than the page.
        if (int(band.size()) > fixedCols_ && used + w > body.width()) {
            bands_.push_back(band);
            band = fixed;
            used = fixedWidth;
        }
        band.push_back(c);
        used += w;
    }
    bands_.push_back(band);
    return rowPages_ * int(bands_.size());
}

double GridPages::advance(const QFontMetricsF& fm, const QString& text) {
    auto it = advances_.constFind(text);
    if (it == advances_.constEnd()) {
        // Kept small: a year of purposes would otherwise all stay.
        if (advances_.size() > 20000) advances_.clear();
        it = advances_.insert(text, fm.horizontalAdvance(text));
    }
    return *it;
}

void GridPages::paint(QPainter& p, int page, const QRectF& body) {
    // With 3 row pages, page 4 is band 1 with the rows of row page 1.
    const std::vector<int>& band = bands_[size_t(page / rowPages_)];
    const int first = fixedRows_ + (page % rowPages_) * rowsPerPage_;
    const int last = qMin(lastRow_, first + rowsPerPage_ - 1);
    std::vector<int> rows;
    for (int r = 0; r < fixedRows_; ++r) rows.push_back(r);
    for (int r = first; r <= last; ++r) rows.push_back(r);

    // Cached widths were measured at one scale and are cleared when the scale changes.
    if (advancesScale_ != scale_) {
        advances_.clear();
        advancesScale_ = scale_;
    }
    std::vector<double> x;
    double right = body.left();
    for (int c : band) {
        x.push_back(right);
        right += widthsPt_[size_t(c)] * scale_;
    }
    // Lines and the header ground stop at the body's right edge even if the band is wider.
    right = qMin(right, body.right());
    const double bottom = body.top() + rowHeight_ * double(rows.size());

    // The header row on a light ground, then thin lines between rows and columns.
    if (fixedRows_ > 0) p.fillRect(QRectF(body.left(), body.top(), right - body.left(), rowHeight_ * fixedRows_), QColor(0xe8, 0xe8, 0xe8));
    QPen line(QColor(0xa0, 0xa0, 0xa0));
    line.setWidthF(scale_ * 0.4);
    p.setPen(line);
    for (size_t i = 0; i <= rows.size(); ++i) {
        const double y = body.top() + rowHeight_ * double(i);
        p.drawLine(QPointF(body.left(), y), QPointF(right, y));
    }
    for (double cx : x) p.drawLine(QPointF(cx, body.top()), QPointF(cx, bottom));
    p.drawLine(QPointF(right, body.top()), QPointF(right, bottom));

    p.setPen(Qt::black);
    const QFontMetricsF fm(font_, p.device());
    const QFontMetricsF bold(headerFont_, p.device());
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        const bool header = r < fixedRows_;
        p.setFont(header ? headerFont_ : font_);
        // The baseline centres the font's height in the row.
        const double baseline = body.top() + rowHeight_ * double(i) + (rowHeight_ - fm.height()) / 2 + ascent_;
        for (size_t k = 0; k < band.size(); ++k) {
            const QString& text = model_.text(r, band[k]);
            if (text.isEmpty()) continue;
            const double left = x[k] + pad_;
            const double width = widthsPt_[size_t(band[k])] * scale_ - 2 * pad_;
            // The alignment is the one the model gives the screen, so numbers sit on the right
            // here as well.
            const Qt::Alignment a = Qt::Alignment(model_.data(model_.index(r, band[k]), Qt::TextAlignmentRole).toInt());
            const double w = header ? bold.horizontalAdvance(text) : advance(fm, text);
            // Right-aligned body text is placed to end at the padding and is drawn whole.
            if (!header && (a & Qt::AlignRight)) {
                p.drawText(QPointF(left + width - w, baseline), text);
            } else if (w > width) {
                // A text wider than its column stops at the column's edge.
                p.drawText(QPointF(left, baseline), (header ? bold : fm).elidedText(text, Qt::ElideRight, width));
            } else {
                p.drawText(QPointF(left, baseline), text);
            }
        }
    }
}

} // namespace ui
