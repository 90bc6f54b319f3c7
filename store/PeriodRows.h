#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <string_view>

namespace db { class Connection; }

namespace store {

// Where an entry stands in the list's order: its date and ID.
struct EntryPlace {
    QString date;
    qint64 id = 0;
};

// The entries of one tab over a period, in the list's order (date, then the
// order they were stored in), read one at a time and left open between reads:
// a year holds tens of thousands of entries and a first screen needs few.
// The texts are the stored UTF-8 bytes, valid until the next move.
class PeriodRows {
public:
    ~PeriodRows();
    PeriodRows(const PeriodRows&) = delete;
    PeriodRows& operator=(const PeriodRows&) = delete;

    // Moves to the next entry; false after the last. Throws db::DbError.
    bool next();

    std::string_view date() const;
    std::string_view category() const;
    std::string_view purpose() const;
    // The amount stored as a whole number; else wholeAmount() rounds it and
    // amountText() is the engine's text of it ("" for none).
    bool amountIsWhole() const;
    qint64 wholeAmount() const;
    QString amountText() const;
    // The entry's place, to read on from it again later.
    EntryPlace place() const;

private:
    friend std::unique_ptr<PeriodRows> periodRows(db::Connection&, const QString&, const QString&, const QString&,
                                                  const QString&);
    friend std::unique_ptr<PeriodRows> periodRowsFrom(db::Connection&, const QString&, const QString&,
                                                      const EntryPlace&, const QString&);
    struct Cursor;
    explicit PeriodRows(std::unique_ptr<Cursor> cursor);
    std::unique_ptr<Cursor> cursor_;
};

// The tab's entries with from <= 日付 <= to (compared as text), of one
// category or, when category is empty, of all. Throws db::DbError.
std::unique_ptr<PeriodRows> periodRows(db::Connection& c, const QString& tab, const QString& category,
                                       const QString& from, const QString& to);

// The same entries from a place on (that entry included) to the end of the
// period; a page read again by an index seek, however far into the period.
std::unique_ptr<PeriodRows> periodRowsFrom(db::Connection& c, const QString& tab, const QString& category,
                                           const EntryPlace& from, const QString& to);

// The tab's ordinary categories (not aggregates) in ID order, as stored,
// a name that occurs twice included twice. Throws db::DbError.
QStringList ordinaryCategories(db::Connection& c, const QString& tab);
// The tab's collecting category, the lowest ID when several are; empty for
// none. Throws db::DbError.
QString collectingCategory(db::Connection& c, const QString& tab);

} // namespace store
