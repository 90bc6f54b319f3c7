#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace db { class Connection; }

namespace store {

// One entry as the correction window shows it: the stored values as text.
struct PagedEntry {
    qint64 id = 0;
    QString date;
    QString category;
    QString purpose;
    QString amount;
};

// A tab's entries, newest first (日付 descending, then ID descending), read
// fifteen at a time from any position without reading what lies before it.
// A move is located from the nearest known point (the first entry, the last
// one, the first entry of the previous page, or the start or end of the month
// that the kept monthly counts place it in) and the page is then read by
// seeking on (日付, ID), so steps cost next to nothing and a jump anywhere
// costs at most a walk over half a month of the tab's index. Entries without a date sort
// last, as the engine orders NULL; they are paged by position.
// The entries must not change while a pager is in use.
class EntryPager {
public:
    static constexpr int kPageRows = 15;

    // Reads the tab's count from the kept summary (counts the entries of a
    // ledger without it). Creates the index the paging needs when the ledger
    // lacks it. Throws db::DbError.
    EntryPager(db::Connection& c, const QString& tab);

    qint64 count() const { return count_; }
    // Up to kPageRows entries from position (0 = newest); none past the end.
    std::vector<PagedEntry> page(qint64 position);

    // The position of the tab's entry id (0 = newest), or nothing when the
    // tab has no such entry. Counts the entries before it on the index.
    std::optional<qint64> positionOf(qint64 id);
    // The position of the newest entry dated `date` (eight digits) or, when
    // none is, of the newest one before it; nothing when every dated entry
    // is later. Counts the later entries from the kept summary by month and
    // reads only the entries of the date's own month; a page read from that
    // position next seeks the entry's key.
    std::optional<qint64> positionOfDate(const QString& date);

    // Creates the paging index データ_修正順 when the ledger lacks it (once, a
    // second or two on a million entries).
    static void ensureIndex(db::Connection& c);
    // The statements the pager issues, for checking their query plans.
    static QStringList statements();
    // Those of positionOfDate (numbered places: ?1 …) and of the monthly counts.
    static QStringList dateStatements();

private:
    struct Key {
        qint64 position;
        QString date;
        qint64 id;
    };
    Key locate(qint64 position);

    // The dated entries of one month (or those with a blank date), from the
    // kept counts: the positions before them, how many they are, and the
    // bounds of their dates.
    struct Month {
        qint64 before;
        qint64 count;
        QString first, last;
    };
    // Read once, when a move first needs them; empty when the counts cannot
    // place every dated entry (dates of other forms, or no summary).
    const std::vector<Month>& months();
    std::optional<std::vector<Month>> months_;

    db::Connection& c_;
    QString tab_;
    qint64 count_ = 0;
    qint64 dated_ = 0; // entries with a date; those without follow them
    std::optional<Key> anchor_;
};

} // namespace store
