/*
 * A QTableView over a GridModel that it creates, with its own current cell (row_, col_) and
 * selection end row. Clicks and the setters change these fields, and syncSelection copies the row
 * to the view's selection model. Widths set in twips are kept in pixels and applied again after
 * each model reset, which would otherwise lose them. Hiding the grid puts the model into quiet
 * mode, so a fill done while hidden reaches the view as one reset when it is shown.
 */
#include "platform/ui/FlexGrid.h"
#include <QHeaderView>
#include <QStyle>
#include <QItemSelectionModel>

namespace ui {

FlexGrid::FlexGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent)
    : Twipsed<QTableView>(parent), model_(new GridModel(this)) {
    model_->setFixed(fixedRows, fixedCols);
    model_->resize(rows, cols);
    setModel(model_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The row height of 255 twips is converted to pixels at the current resolution.
    verticalHeader()->setDefaultSectionSize(toPx(255));
    // A minimum of one pixel keeps narrow widths set in twips from being widened by the header.
    horizontalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setWordWrap(false);
    // Tab goes on to the next control; the arrow keys move within the grid.
    setTabKeyNavigation(false);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // Entries of -1 belong to columns never set in twips, which keep whatever the view gives
        // them.
        for (size_t c = 0; c < widthsPx_.size(); ++c)
            if (widthsPx_[c] >= 0) setColumnWidth(int(c), widthsPx_[c]);
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        // A click sets the current row and the selection end to the same row, so one row is
        // selected.
        row_ = rowSel_ = i.row();
        col_ = i.column();
    });
}

void FlexGrid::setTwipsColumnWidth(int c, int twips) {
    if (c < 0) return;
    // Columns between the old end and c are filled with -1, meaning no width of their own.
    if (size_t(c) >= widthsPx_.size()) widthsPx_.resize(size_t(c) + 1, -1);
    widthsPx_[size_t(c)] = toPx(twips);
    setColumnWidth(c, widthsPx_[size_t(c)]);
}

void FlexGrid::setCurrentRow(int r) {
    row_ = r;
    syncSelection();
}

void FlexGrid::setSelectionEndRow(int r) {
    rowSel_ = r;
    syncSelection();
}

void FlexGrid::setCurrentCellAlignment(CellAlignment a) {
    // Anything but Left, including ByContent, gives right alignment here.
    model_->setAlignment(row_, col_, (a == CellAlignment::Left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
}

void FlexGrid::setColumnAlignment(int c, CellAlignment a) {
    switch (a) {
    case CellAlignment::Left: model_->setColumnAlignment(c, Qt::AlignLeft | Qt::AlignVCenter); break;
    case CellAlignment::Right: model_->setColumnAlignment(c, Qt::AlignRight | Qt::AlignVCenter); break;
    // Removing the column's alignment lets the model choose per text, right for numbers.
    case CellAlignment::ByContent: model_->setColumnAlignment(c, Qt::Alignment()); break;
    }
}

int FlexGrid::cellTwipsFor(const QString& text) const {
    // The style's text margin either side, and the grid line.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    // With a focus-frame margin of 2, the margin here is 3; a text 40 px wide then needs 40 + 6 +
    // 1 = 47 px before conversion to twips.
    return int(toTwips(fontMetrics().horizontalAdvance(text) + 2 * margin + 1));
}

void FlexGrid::setVisible(bool visible) {
    // Writes made while hidden are shown in one refresh.
    model_->setQuiet(!visible);
    QTableView::setVisible(visible);
}

void FlexGrid::clampCursor() {
    // After a resize, positions past the end move to the last row or column, or to 0 when there is
    // none.
    if (row_ >= rowCount()) row_ = qMax(0, rowCount() - 1);
    if (rowSel_ >= rowCount()) rowSel_ = qMax(0, rowCount() - 1);
    if (col_ >= columnCount()) col_ = qMax(0, columnCount() - 1);
}

void FlexGrid::syncSelection() {
    // A row outside the grid (for example -1) leaves the view's selection unchanged; the column is
    // clamped to the last one.
    if (!selectionModel() || row_ < 0 || row_ >= rowCount()) return;
    selectionModel()->setCurrentIndex(model_->index(row_, qMin(col_, columnCount() - 1)),
                                      QItemSelectionModel::ClearAndSelect);
}

} // namespace ui
