/*
 * Keeps the grid's own cells as 32-bit indices into a deque of texts, 0 meaning empty, and reuses
 * the slots of emptied cells through free_. A run of rows can come from a GridRowSource instead.
 * These rows are read a page at a time into at most eight cached pages, and the least recently
 * used page is dropped first. data() supplies display text, an alignment (cell, then column, then
 * a guess from the text) and a button-coloured background for fixed cells. While quiet is on, no
 * change is signalled, and setQuiet brackets that whole period with one model reset.
 */
#include "platform/ui/GridModel.h"
#include <QApplication>
#include <QBrush>
#include <QPalette>
#include <algorithm>

namespace ui {

namespace {
const QString kEmpty;
// The row goes in the high 32 bits and the column, as unsigned, in the low 32; (2, 5) gives
// 0x0000000200000005.
qint64 key(int r, int c) { return (qint64(r) << 32) | quint32(c); }
// Pages of sourced rows kept at once: a screen, and a reference to a text
// stays good while a few other pages are read.
constexpr size_t kKeptPages = 8;
} // namespace

QVariant GridModel::data(const QModelIndex& index, int role) const {
    const int r = index.row(), c = index.column();
    if (!inRange(r, c)) return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(r, c);
    case Qt::TextAlignmentRole: {
        if (auto it = align_.find(key(r, c)); it != align_.end()) return *it;
        if (auto it = columnAlign_.find(c); it != columnAlign_.end()) return *it;
        // Fixed rows and columns fall through to left alignment unless a cell or column alignment
        // was set.
        const bool general = r >= fixedRows_ && c >= fixedCols_;
        const QString& s = text(r, c);
        return int((general && readsAsNumber(s) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
        if (r < fixedRows_ || c < fixedCols_) return QBrush(QApplication::palette().color(QPalette::Button));
        return {};
    default:
        return {};
    }
}

void GridModel::resize(int rows, int cols) {
    rows = qMax(0, rows);
    cols = qMax(0, cols);
    if (rows == rows_ && cols == cols_) return;
    // Sourced rows past the new end go; rows of the source that stay keep it.
    const int sourcedCount = qMax(0, qMin(sourcedCount_, rows - sourcedFirst_));
    // The kept cells' texts are laid out afresh, without the places of those dropped.
    const int ownRows = rows - sourcedCount;
    // Only the model's own rows get cells; the sourced ones keep no texts here.
    std::vector<quint32> next(size_t(ownRows) * size_t(cols));
    std::deque<QString> texts;
    const int keepC = qMin(cols, cols_);
    for (int o = 0; o < ownRows; ++o) {
        // o counts own rows, and r maps it back past the sourced run; with that run at 10 to 29,
        // own row 10 is grid row 30.
        const int r = sourcedCount > 0 && o >= sourcedFirst_ ? o + sourcedCount : o;
        if (r >= rows_ || sourced(r)) continue;
        for (int c = 0; c < keepC; ++c)
            if (const quint32 cell = cells_[size_t(ownRow(r)) * size_t(cols_) + size_t(c)]) {
                // The kept texts are moved in order and renumbered from 1, so dropped and freed
                // slots vanish and free_ can be emptied.
                texts.push_back(std::move(texts_[cell - 1]));
                next[size_t(o) * size_t(cols) + size_t(c)] = quint32(texts.size());
            }
    }
    // The swap is wrapped in a reset so the view never reads a half-changed model.
    if (!quiet_) beginResetModel();
    cells_ = std::move(next);
    texts_ = std::move(texts);
    free_.clear();
    if (sourcedCount == 0) source_.reset();
    sourcedCount_ = sourcedCount;
    dropPages();
    rows_ = rows;
    cols_ = cols;
    if (!quiet_) endResetModel();
}

void GridModel::setRowSource(std::shared_ptr<GridRowSource> source) {
    dropPages();
    // The source's rows begin at the current end, and none count until appendSourcedRows adds
    // them.
    sourcedFirst_ = rows_;
    sourcedCount_ = 0;
    source_ = std::move(source);
}

void GridModel::appendSourcedRows(int n) {
    // Only at the source's end, before any row of the model's own after it.
    if (n <= 0 || !source_ || rows_ != sourcedFirst_ + sourcedCount_) return;
    // A page read short at the old end would stay short.
    std::erase_if(pages_, [&](const Page& p) { return p.count < source_->pageRows(); });
    if (!quiet_) beginInsertRows({}, rows_, rows_ + n - 1);
    sourcedCount_ += n;
    rows_ += n;
    if (!quiet_) endInsertRows();
}

const QString& GridModel::sourcedText(int r, int c) const {
    if (!source_) return kEmpty;
    const int at = r - sourcedFirst_;
    const int size = qMax(1, source_->pageRows());
    // With 100 rows a page, source row 257 lies in the page starting at 200.
    const int first = at - at % size;
    auto page = std::find_if(pages_.begin(), pages_.end(), [&](const Page& p) { return p.first == first; });
    if (page == pages_.end()) {
        // When eight pages are kept, the one with the oldest use stamp makes room.
        if (pages_.size() >= kKeptPages)
            pages_.erase(std::min_element(pages_.begin(), pages_.end(),
                                          [](const Page& a, const Page& b) { return a.used < b.used; }));
        Page fresh;
        fresh.first = first;
        // The last page can be short: with 250 sourced rows, the page at 200 holds 50 rows.
        fresh.count = qMin(size, sourcedCount_ - first);
        fresh.cells.assign(size_t(fresh.count) * size_t(cols_), QString());
        if (!source_->readRows(first, fresh.count, cols_, fresh.cells))
            fresh.cells.assign(size_t(fresh.count) * size_t(cols_), QString());
        pages_.push_back(std::move(fresh));
        page = pages_.end() - 1;
    }
    // Stamps come from an ever-increasing counter, so the highest stamp is the latest use.
    page->used = ++uses_;
    const size_t i = size_t(at - page->first) * size_t(cols_) + size_t(c);
    return i < page->cells.size() ? page->cells[i] : kEmpty;
}

const QString& GridModel::textOf(quint32 cell) const { return cell ? texts_[cell - 1] : kEmpty; }

void GridModel::store(quint32& cell, const QString& s) {
    if (s.isEmpty()) {
        // Emptying a cell releases its text and offers its slot for reuse.
        if (cell) {
            texts_[cell - 1] = QString();
            free_.push_back(cell);
            cell = 0;
        }
        return;
    }
    if (!cell) {
        // A new text takes a freed slot if one exists, else a new slot at the end of the deque.
        if (free_.empty()) {
            texts_.emplace_back();
            cell = quint32(texts_.size());
        } else {
            cell = free_.back();
            free_.pop_back();
        }
    }
    texts_[cell - 1] = s;
}

const QString& GridModel::text(int r, int c) const {
    if (!inRange(r, c)) return kEmpty;
    if (sourced(r)) return sourcedText(r, c);
    return textOf(cells_[size_t(ownRow(r)) * size_t(cols_) + size_t(c)]);
}

void GridModel::setText(int r, int c, const QString& s) {
    quint32* cell = cellAt(r, c);
    if (!cell) return;
    store(*cell, s);
    // Only the one cell is signalled; texts written to sourced rows or outside the grid are
    // ignored.
    if (!quiet_) emit dataChanged(index(r, c), index(r, c));
}

void GridModel::setAlignment(int r, int c, Qt::Alignment a) {
    if (!inRange(r, c)) return;
    align_.insert(key(r, c), int(a));
}

void GridModel::setColumnAlignment(int c, Qt::Alignment a) {
    if (a == Qt::Alignment()) columnAlign_.remove(c);
    else columnAlign_.insert(c, int(a));
}

// Accepts, for example, " -1,234.5 " and "1,2"; rejects ",5" (a comma before any digit), "1.5,0"
// (a comma after the point), "1.2.3" and "." (no digit).
bool GridModel::readsAsNumber(const QString& s) {
    // Blanks around, a sign, digits grouped by commas or not, a decimal part.
    const QString t = s.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (ch >= u'0' && ch <= u'9') digits = true;
        else if (ch == u',' && !point && digits) continue;
        else if (ch == u'.' && !point) point = true;
        else return false;
    }
    return digits;
}

void GridModel::clearTexts() {
    // All own cells become empty and every stored text is released, including the free slots.
    std::fill(cells_.begin(), cells_.end(), 0u);
    texts_.clear();
    free_.clear();
    // Sourced rows stay, empty.
    source_.reset();
    dropPages();
    // One dataChanged covering every cell tells the view.
    if (!quiet_ && rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
}

void GridModel::setQuiet(bool quiet) {
    if (quiet == quiet_) return;
    // The reset begins before quiet is set and ends after it is cleared, so the view reloads
    // everything once when the grid is shown.
    if (quiet) {
        beginResetModel();
        quiet_ = true;
    } else {
        quiet_ = false;
        endResetModel();
    }
}

} // namespace ui
