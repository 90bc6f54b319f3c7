#pragma once
#include "platform/ui/GridModel.h"
#include "platform/ui/Twips.h"
#include <QTableView>
#include <vector>

namespace ui {

// Where a grid cell's text sits across; it is always centred from top to bottom.
enum class CellAlignment {
    Left,
    Right,
    // Numbers right, other texts left (headings too).
    ByContent,
};

// A grid of texts with a current cell, fixed rows and columns drawn as
// headings, and column widths in twips. Hiding it while it is filled makes
// the fill cost nothing on screen.
class FlexGrid : public Twipsed<QTableView> {
    Q_OBJECT
public:
    FlexGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent = nullptr);

    int rowCount() const { return model_->rowCount(); }
    void setRowCount(int n) { model_->resize(n, model_->columnCount()); clampCursor(); }
    int columnCount() const { return model_->columnCount(); }
    void setColumnCount(int n) { model_->resize(model_->rowCount(), n); clampCursor(); }
    // The current cell, kept by the grid (the view's own current index
    // follows the row).
    int currentRow() const { return row_; }
    void setCurrentRow(int r);
    int currentColumn() const { return col_; }
    void setCurrentColumn(int c) { col_ = c; }
    // The other end of the selected rows.
    int selectionEndRow() const { return rowSel_; }
    void setSelectionEndRow(int r);
    QString currentText() const { return model_->text(row_, col_); }
    void setCurrentText(const QString& s) { model_->setText(row_, col_, s); }
    QString text(int r, int c) const { return model_->text(r, c); }
    void setText(int r, int c, const QString& s) { model_->setText(r, c, s); }
    // Column widths in twips; columnWidth()/setColumnWidth() stay the view's
    // pixels. A width set here outlives a reset of the model.
    int twipsColumnWidth(int c) const { return int(toTwips(columnWidth(c))); }
    void setTwipsColumnWidth(int c, int twips);
    // For the current cell; ByContent is taken as Right.
    void setCurrentCellAlignment(CellAlignment a);
    void setColumnAlignment(int c, CellAlignment a);
    // The width in twips a cell needs to show the text whole at the grid's font.
    int cellTwipsFor(const QString& text) const;
    // Whether the current cell is meant to show a focus frame; only kept.
    void setFocusFrameShown(bool shown) { focusFrameShown_ = shown; }
    bool isFocusFrameShown() const { return focusFrameShown_; }
    // Empties every cell; the rows and columns stay.
    void clear() { model_->clearTexts(); }

    void setVisible(bool visible) override;
    GridModel* gridModel() const { return model_; }

private:
    void clampCursor();
    void syncSelection();

    GridModel* model_;
    int row_ = 0;
    int col_ = 0;
    int rowSel_ = 0;
    bool focusFrameShown_ = true;
    // The view forgets its column widths when the model resets.
    std::vector<int> widthsPx_;
};

} // namespace ui
