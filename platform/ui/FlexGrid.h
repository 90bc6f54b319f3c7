#pragma once
#include "platform/ui/GridModel.h"
#include "platform/ui/Twips.h"
#include <QTableView>
#include <vector>

namespace ui {

// A grid of texts with a current cell, fixed rows and columns drawn as
// headings, and column widths in twips. Hiding it while it is filled makes
// the fill cost nothing on screen.
class FlexGrid : public Twipsed<QTableView> {
    Q_OBJECT
public:
    FlexGrid(int rows, int cols, int fixedRows, int fixedCols, QWidget* parent = nullptr);

    int Rows() const { return model_->rowCount(); }
    void setRows(int n) { model_->resize(n, model_->columnCount()); clampCursor(); }
    int Cols() const { return model_->columnCount(); }
    void setCols(int n) { model_->resize(model_->rowCount(), n); clampCursor(); }
    int Row() const { return row_; }
    void setRow(int r);
    int Col() const { return col_; }
    void setCol(int c) { col_ = c; }
    int RowSel() const { return rowSel_; }
    void setRowSel(int r);
    QString Text() const { return model_->text(row_, col_); }
    void setTextValue(const QString& s) { model_->setText(row_, col_, s); }
    QString TextMatrix(int r, int c) const { return model_->text(r, c); }
    void setTextMatrix(int r, int c, const QString& s) { model_->setText(r, c, s); }
    int ColWidth(int c) const { return int(toTwips(columnWidth(c))); }
    void setColWidth(int c, int twips);
    // 1: left and vertically centred, for the current cell.
    void setCellAlignment(int a);
    // 1: left and vertically centred for a whole column; otherwise numbers
    // go right and other texts left.
    void setColAlignment(int c, int a);
    // The width in twips a cell needs to show the text whole at the grid's font.
    int cellTwipsFor(const QString& text) const;
    void setFocusRect(int f) { focusRect_ = f; }
    int FocusRect() const { return focusRect_; }
    void Clear() { model_->clearTexts(); }

    void setVisible(bool visible) override;
    GridModel* gridModel() const { return model_; }

private:
    void clampCursor();
    void syncSelection();

    GridModel* model_;
    int row_ = 0;
    int col_ = 0;
    int rowSel_ = 0;
    int focusRect_ = 1;
    // The view forgets its column widths when the model resets.
    std::vector<int> widthsPx_;
};

} // namespace ui
