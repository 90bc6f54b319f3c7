#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <vector>

namespace ui {

// Cell texts of a FlexGrid, row-major. While the grid is hidden, writes do
// not notify the view; showing it again refreshes everything at once.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }
    QVariant data(const QModelIndex& index, int role) const override;

    void resize(int rows, int cols);
    const QString& text(int r, int c) const;
    void setText(int r, int c, const QString& s);
    void setAlignment(int r, int c, Qt::Alignment a);
    // A column's alignment for cells without their own; unset, a cell outside
    // the fixed rows and columns is right-aligned when its text reads as a
    // number, left-aligned otherwise (headings too). No alignment unsets it.
    void setColumnAlignment(int c, Qt::Alignment a);
    static bool readsAsNumber(const QString& s);
    void clearTexts();
    void setFixed(int rows, int cols) { fixedRows_ = rows; fixedCols_ = cols; }
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setQuiet(bool quiet);

private:
    bool inRange(int r, int c) const { return r >= 0 && c >= 0 && r < rows_ && c < cols_; }

    int rows_ = 0;
    int cols_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    bool quiet_ = false;
    std::vector<QString> cells_;
    QHash<qint64, int> align_;
    QHash<int, int> columnAlign_;
};

} // namespace ui
