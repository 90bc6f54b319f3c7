#pragma once
#include "store/EntrySearch.h"
#include <QAbstractTableModel>
#include <vector>

namespace store { class Session; }

// The results of a search as the window's table shows them: read a screen
// at a time from the search, more as the user scrolls towards the end.
class SearchResults : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Tab, Category, Purpose, Amount, ColumnCount };

    explicit SearchResults(store::Session& ledger, QObject* parent = nullptr);

    // Shows the first results of a started search (nullptr: none).
    void reset(store::EntrySearch* search);
    const store::FoundEntry& entry(int row) const { return rows_[size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    static constexpr int kScreen = 60;

private:
    store::Session& ledger_;
    store::EntrySearch* search_ = nullptr;
    // The ledger the search reads; once it is replaced (a restore), nothing more is read.
    quint64 generation_ = 0;
    std::vector<store::FoundEntry> rows_;
};
