/*
 * Table model over a store search. reset loads the first kScreen found entries, and Qt's fetchMore
 * pulls kScreen more as the view scrolls. It records the ledger generation at reset and stops
 * reading once the session's generation changes, keeping the rows already shown. The search is not
 * owned, which is why SearchWindow resets with nullptr before dropping it.
 */
#include "search/SearchResults.h"
#include "store/History.h"
#include "store/Result.h"
#include "store/Session.h"
#include "store/Amount.h"

SearchResults::SearchResults(store::Session& ledger, QObject* parent) : QAbstractTableModel(parent), ledger_(ledger) {}

void SearchResults::reset(store::EntrySearch* search) {
    beginResetModel();
    search_ = search;
    generation_ = ledger_.generation();
    rows_.clear();
    // Only the first screen is read here; the remaining rows come in later through fetchMore.
    if (search_) rows_ = search_->fetch(kScreen);
    endResetModel();
}

// A flat table: a valid parent has no children.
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
    // QStringList::value gives an empty string for an out-of-range section.
    return headers.value(section);
}

bool SearchResults::canFetchMore(const QModelIndex& parent) const {
    // Reading stops when the search reports its end, or when the ledger was replaced after reset,
    // so a search on a replaced ledger is not read.
    return !parent.isValid() && search_ && !search_->atEnd() && generation_ == ledger_.generation();
}

void SearchResults::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    // Run through attempt, so a failed read leaves the model as it is.
    store::Result<std::vector<store::FoundEntry>> more = store::attempt([&] { return search_->fetch(kScreen); });
    // A failure: the window's next search says what failed; the rows shown stay.
    if (!more || more->empty()) return;
    // Appends at the end: with 60 rows shown and 60 more read, rows 60 to 119 are inserted.
    beginInsertRows({}, int(rows_.size()), int(rows_.size() + more->size()) - 1);
    rows_.insert(rows_.end(), more->begin(), more->end());
    endInsertRows();
}
