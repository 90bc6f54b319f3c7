#pragma once
#include <QString>
#include <functional>

namespace db { class Connection; class Recordset; }

namespace store {

// The summary 集計 keeps, per tab, category and month, the count of entries
// and the parts of their amounts' sum, so that all-time totals and counts read
// a few hundred rows instead of every entry. Triggers on データ keep it in the
// same transaction as every write, whichever program writes.
//
// A row's month is the first six characters of a date of exactly eight
// digits (形 = 1); an entry with any other date (NULL, blank, malformed) keeps
// its whole date as its period (形 = 0), so a comparison with a date bound
// gives the same answer on the summary as on the entry.
//
// The amounts are split as the engine's SUM() adds them: whole numbers exactly
// (整数和), anything else (fractions, text, blobs) as their floating value
// (小数和, counted by 小数件数); NULL amounts are counted by 件数 only.
namespace summary {

inline const QString kTable = QStringLiteral("集計");

// Told how far a build has come: entries done out of about total.
using Progress = std::function<void(qint64 done, qint64 total)>;

// The parts of a row's amount as the kept sums add them, for a row named r
// in a trigger ("new", "old") or the current row of データ (r empty): the
// whole number (else 0), whether it counts as a fraction, its floating value.
QString wholePart(const QString& r);
QString isFractionPart(const QString& r);
QString fractionPart(const QString& r);

// True when the ledger has the summary table and its three triggers.
bool present(db::Connection& c);
// Creates the summary and its triggers over the entries, filled from them,
// inside the caller's transaction. Any earlier partial summary is replaced.
void create(db::Connection& c, const Progress& progress = {});
// Creates the summary in one transaction of its own when the ledger lacks it
// (an older ledger, or one written without it). Returns true when it built one.
bool ensure(db::Connection& c, const Progress& progress = {});
// Builds the summary afresh from the entries in one transaction of its own
// (kept sums found to disagree with them).
void rebuild(db::Connection& c);
// Removes the summary and its triggers (for a ledger that is to be written
// in bulk, and for tests).
void drop(db::Connection& c);

// The statement that sums a tab's categories over all time from the summary:
// ?1 the tab. One row per category name: name, SUM() of its entries' amounts.
QString sumAllStatement();
// True when a date bound can use sumBetween (eight digits).
bool wholeDate(const QString& date);

// The sums of a tab's categories over the dates from `from` (inclusive) up
// to `to` (exclusive; empty: no end), both eight digits, dates compared as
// text: one row per category name: name, SUM() of its entries' amounts.
// Whole months come from the summary. Of a month that a bound cuts, the
// entries of the fewer days are read: those inside, or those outside taken
// from the month's kept sum when the month holds whole amounts only (so the
// result is exact). With an end, months that a bound cuts holding fewer than
// fewEntries entries are read whole from the entries instead: below some
// thousands that costs less. Throws db::DbError (the summary missing included).
db::Recordset sumBetween(db::Connection& c, const QString& tab, const QString& from, const QString& to = {},
                         qint64 fewEntries = 0);

// A tab's entries (as the correction window counts them: every entry of the
// tab) and those of them without a date.
struct Counts {
    qint64 all = 0;
    qint64 undated = 0;
};
Counts counts(db::Connection& c, const QString& tab);

// Every entry of the ledger: from the kept counts, or counted when the
// ledger has none.
qint64 entryCount(db::Connection& c);

} // namespace summary

// True when the summary exists and agrees with the entries: the same counts
// and whole-number sums, and floating sums equal but for rounding. Reads every
// entry (a background check of a damaged ledger). Throws db::DbError.
bool summaryMatchesEntries(db::Connection& c);

} // namespace store
