#pragma once
#include "store/Summary.h"
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace db { class Connection; }

namespace store {

// A text as the search compares it: full- and half-width forms alike
// (NFKC: "ﾃﾞﾝｷ" and "デンキ", "ＡＢＣ" and "ABC"), upper and lower case alike,
// hiragana read as katakana. Kanji stay as they are.
QString searchFold(const QString& text);

// The tabs to choose from, in their order.
QStringList searchTabs(db::Connection& c);
// The categories to choose from: the tab's in their order, or every tab's
// once each when tab is empty.
QStringList searchCategories(db::Connection& c, const QString& tab);
// A count that grows with every write through the connection: results read
// at one count may be out of date at another.
qint64 writesSoFar(db::Connection& c);

// What the user asks for; an empty or absent condition asks nothing.
struct SearchConditions {
    QString text;                          // contained in the purpose
    std::optional<double> amountFrom;      // inclusive
    std::optional<double> amountTo;        // inclusive; equal bounds ask for one amount
    QString dateFrom;                      // YYYYMMDD, inclusive
    QString dateTo;                        // YYYYMMDD, inclusive
    QString tab;                           // empty: every tab
    QString category;                      // empty: every category
};

struct FoundEntry {
    qint64 id = 0;
    QString date;
    QString tab;
    QString category;
    QString purpose;
    QString amount; // the stored value's text
};

struct SearchTotals {
    qint64 count = 0;
    // The engine's SUM(): whole while every amount is whole, NULL without amounts.
    QVariant sum;
};

// The search over every entry. What it needs lives in the ledger and is kept
// true by triggers under every write, as the kept sums are: the purposes the
// entries use (検索用途, far fewer than the entries), their counts and sums per
// tab and category (検索集計), and the entries by purpose (index データ_用途).
// A text is matched against the purposes (read once, then only the new ones),
// and the entries are read either by purpose, when few match, or newest first
// from the tab's date index, keeping those whose purpose matched.
// A ledger without the index (read-only) is searched by reading its entries.
class EntrySearch {
public:
    // Throws db::DbError.
    explicit EntrySearch(db::Connection& c);

    // Starts a search; results are then read with fetch(). Throws db::DbError.
    void start(const SearchConditions& conditions);
    // The next results, newest first (日付, then ID, descending), at most n;
    // fewer only at the end. Throws db::DbError.
    std::vector<FoundEntry> fetch(int n);
    bool atEnd() const { return atEnd_; }
    // The number and sum of all results. Throws db::DbError.
    SearchTotals totals();

    // The index: present, and built (in one transaction) when missing.
    // build returns false, building nothing, when the ledger has it.
    static bool indexPresent(db::Connection& c);
    static bool buildIndex(db::Connection& c, const summary::Progress& progress = {});
    // Removes it (for a ledger that is to be written in bulk).
    static void dropIndex(db::Connection& c);
    // The statements a search issues, for checking their query plans.
    static QStringList statements();

private:
    struct Purpose {
        qint64 id;
        QString folded;
        QByteArray text; // as stored, without trailing blanks
    };
    void readNewPurposes();
    bool matches(std::string_view purpose) const;
    // Conditions other than the text, as SQL and its values (from ?2 on).
    QString conditionSql(QVariantList& params, bool withTab) const;
    std::vector<FoundEntry> fetchByDate(int n);
    SearchTotals scanTotals();

    db::Connection& c_;
    bool indexed_ = false;
    std::vector<Purpose> purposes_;
    qint64 lastPurpose_ = 0;

    SearchConditions cond_;
    QString folded_;
    mutable QHash<QByteArray, bool> seen_; // without the index: purposes folded so far
    bool byText_ = false;
    QVariantList matchedIds_;        // the matching purposes' IDs
    QSet<QByteArray> matchedTexts_;  // and their texts
    QByteArray matchedJson_;
    std::optional<SearchTotals> kept_; // from 検索集計, when no date or amount is asked
    qint64 keptCount_ = 0;             // entries of the matching purposes in the tab and category
    bool byPurpose_ = false;
    std::vector<FoundEntry> sparse_;   // by purpose: every result, read at start
    size_t sparsePos_ = 0;
    std::optional<std::pair<QString, qint64>> after_; // by date: the last result given
    bool atEnd_ = true;
    QStringList tabs_;
};

} // namespace store
