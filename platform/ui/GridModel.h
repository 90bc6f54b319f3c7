#pragma once
#include <QAbstractTableModel>
#include <QHash>
#include <deque>
#include <memory>
#include <vector>

namespace ui {

// Rows whose texts a grid does not keep: they are read again, a page at a
// time, when they are shown, printed or written, so a long extraction costs
// the memory of the rows on screen only.
class GridRowSource {
public:
    virtual ~GridRowSource() = default;
    // Rows per page; pages start at its multiples (counted within the source).
    virtual int pageRows() const = 0;
    // Writes the texts of rows first to first + count - 1, columns cells a
    // row, into cells (sized to fit). False when they could not be read; the
    // rows then show empty.
    virtual bool readRows(int first, int count, int columns, std::vector<QString>& cells) = 0;
};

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
        cells_.resize(size_t(rows_ - sourcedCount_ + n) * size_t(cols_));
        rows_ += n;
        fill(*this);
        if (!quiet_) endInsertRows();
    }
    void appendRows(int n) { appendRows(n, [](GridModel&) {}); }
    // Writes a cell without telling the view: for rows being appended.
    void put(int r, int c, const QString& s) {
        if (quint32* cell = cellAt(r, c)) store(*cell, s);
    }
    // Rows from the source follow the rows so far; appendSourcedRows adds
    // them, before any row of the model's own that is to follow them. The
    // source goes when a resize leaves none of its rows.
    void setRowSource(std::shared_ptr<GridRowSource> source);
    void appendSourcedRows(int n);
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
    bool sourced(int r) const { return sourcedCount_ > 0 && r >= sourcedFirst_ && r < sourcedFirst_ + sourcedCount_; }
    // The row's place among the rows the model keeps itself.
    int ownRow(int r) const { return sourcedCount_ > 0 && r >= sourcedFirst_ ? r - sourcedCount_ : r; }
    // The kept cell, or nothing outside the grid and in sourced rows.
    quint32* cellAt(int r, int c) {
        if (!inRange(r, c) || sourced(r)) return nullptr;
        return &cells_[size_t(ownRow(r)) * size_t(cols_) + size_t(c)];
    }
    const QString& sourcedText(int r, int c) const;
    void dropPages() const { pages_.clear(); }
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
    // Rows sourcedFirst_ to sourcedFirst_ + sourcedCount_ - 1 come from the
    // source; a few pages of their texts are kept, the least used going first.
    std::shared_ptr<GridRowSource> source_;
    int sourcedFirst_ = 0;
    int sourcedCount_ = 0;
    struct Page {
        int first = 0;
        int count = 0;
        std::vector<QString> cells;
        quint64 used = 0;
    };
    mutable std::vector<Page> pages_;
    mutable quint64 uses_ = 0;
};

} // namespace ui
