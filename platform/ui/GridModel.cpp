#include "platform/ui/GridModel.h"
#include <QApplication>
#include <QBrush>
#include <QPalette>
#include <algorithm>

namespace ui {

namespace {
const QString kEmpty;
qint64 key(int r, int c) { return (qint64(r) << 32) | quint32(c); }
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
    // The kept cells' texts are laid out afresh, without the places of those dropped.
    std::vector<quint32> next(size_t(rows) * size_t(cols));
    std::deque<QString> texts;
    const int keepR = qMin(rows, rows_), keepC = qMin(cols, cols_);
    for (int r = 0; r < keepR; ++r)
        for (int c = 0; c < keepC; ++c)
            if (const quint32 cell = cells_[size_t(r) * size_t(cols_) + size_t(c)]) {
                texts.push_back(std::move(texts_[cell - 1]));
                next[size_t(r) * size_t(cols) + size_t(c)] = quint32(texts.size());
            }
    if (!quiet_) beginResetModel();
    cells_ = std::move(next);
    texts_ = std::move(texts);
    free_.clear();
    rows_ = rows;
    cols_ = cols;
    if (!quiet_) endResetModel();
}

const QString& GridModel::textOf(quint32 cell) const { return cell ? texts_[cell - 1] : kEmpty; }

void GridModel::store(quint32& cell, const QString& s) {
    if (s.isEmpty()) {
        if (cell) {
            texts_[cell - 1] = QString();
            free_.push_back(cell);
            cell = 0;
        }
        return;
    }
    if (!cell) {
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
    return inRange(r, c) ? textOf(cells_[size_t(r) * size_t(cols_) + size_t(c)]) : kEmpty;
}

void GridModel::setText(int r, int c, const QString& s) {
    if (!inRange(r, c)) return;
    store(cells_[size_t(r) * size_t(cols_) + size_t(c)], s);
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
    std::fill(cells_.begin(), cells_.end(), 0u);
    texts_.clear();
    free_.clear();
    if (!quiet_ && rows_ > 0 && cols_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, cols_ - 1));
}

void GridModel::setQuiet(bool quiet) {
    if (quiet == quiet_) return;
    if (quiet) {
        beginResetModel();
        quiet_ = true;
    } else {
        quiet_ = false;
        endResetModel();
    }
}

} // namespace ui
