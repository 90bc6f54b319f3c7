#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <deque>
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
    // Adds n rows at the end; fill(model) writes their cells with put(), and
    // the view is told once, after the fill, whatever the size.
    template <class Fill>
    void appendRows(int n, Fill fill) {
        if (n <= 0) return;
        if (!quiet_) beginInsertRows({}, rows_, rows_ + n - 1);
        cells_.resize(size_t(rows_ + n) * size_t(cols_));
        rows_ += n;
        fill(*this);
        if (!quiet_) endInsertRows();
    }
    void appendRows(int n) { appendRows(n, [](GridModel&) {}); }
    // Writes a cell without telling the view: for rows being appended.
    void put(int r, int c, const QString& s) {
        if (inRange(r, c)) store(cells_[size_t(r) * size_t(cols_) + size_t(c)], s);
    }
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
    const QString& textOf(quint32 cell) const;
    void store(quint32& cell, const QString& s);

    int rows_ = 0;
    int cols_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    bool quiet_ = false;
    // A cell is 0 when empty, else its text's place in texts_ plus one: a
    // table of a year has over a million cells, most of them empty.
    std::vector<quint32> cells_;
    std::deque<QString> texts_;
    // Places in texts_ left by cells emptied since the last resize.
    std::vector<quint32> free_;
    QHash<qint64, int> align_;
    QHash<int, int> columnAlign_;
};

} // namespace ui
