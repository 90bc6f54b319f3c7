#include "search/SearchResults.h"
#include "platform/db/DbError.h"
#include "store/History.h"
#include "store/Module1.h"
#include "store/Amount.h"

SearchResults::SearchResults(QObject* parent) : QAbstractTableModel(parent) {}

void SearchResults::reset(store::EntrySearch* search) {
    beginResetModel();
    search_ = search;
    ledger_ = Module1::dbGeneration();
    rows_.clear();
    if (search_) rows_ = search_->fetch(kScreen);
    endResetModel();
}

int SearchResults::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int SearchResults::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant SearchResults::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || size_t(index.row()) >= rows_.size()) return {};
    const store::FoundEntry& e = rows_[size_t(index.row())];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignVCenter | (index.column() == Amount ? Qt::AlignRight : Qt::AlignLeft));
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
    case Date: return store::history::dateLabel(e.date);
    case Tab: return e.tab;
    case Category: return e.category;
    case Purpose: return e.purpose;
    case Amount: return store::groupDigits(e.amount);
    }
    return {};
}

QVariant SearchResults::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const QStringList headers = {QStringLiteral("日付"), QStringLiteral("タブ"), QStringLiteral("カテゴリ"),
                                        QStringLiteral("用途"), QStringLiteral("金額")};
    return headers.value(section);
}

bool SearchResults::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && search_ && !search_->atEnd() && ledger_ == Module1::dbGeneration();
}

void SearchResults::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    std::vector<store::FoundEntry> more;
    try {
        more = search_->fetch(kScreen);
    } catch (const db::DbError&) {
        // The window's next search says what failed; the rows shown stay.
        return;
    }
    if (more.empty()) return;
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + more.size()) - 1);
    rows_.insert(rows_.end(), more.begin(), more.end());
    endInsertRows();
}
