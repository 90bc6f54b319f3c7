#pragma once
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace db { class Connection; }

// The accounting period of a tab: what its running totals count, and what
// its lists call this month and last month.
namespace store {

// Everything, a month between closing days, or everything since the latest
// clear marker.
struct AccountingPeriod {
    enum class Kind { All, Month, Since };
    Kind kind = Kind::All;
    QString start; // YYYYMMDD, inclusive
    QString end;   // YYYYMMDD, exclusive (Month only)
};

// A yes/no column's value: 0/1 here, -1 or text in imported ledgers.
bool isYes(const QVariant& v);

// The closing day stored in ツール.パス (nothing when the tab has no row):
// a day number 1 to 31, or 1 for anything else.
int closingDay(const std::optional<QString>& stored);

// The monthly period that contains today, or the one monthsBack months
// before it: from the closing day of a month up to the same day of the next.
// Before this month's closing day today still lies in the period that began
// in the previous month. Bounds are text, so day 31 of a short month is a
// valid bound.
AccountingPeriod monthlyPeriod(const QDate& today, int day, int monthsBack = 0);

// The tab's closing day when it closes monthly (the flag of its first
// category), nothing when its months are calendar months. Throws db::DbError.
std::optional<int> monthlyClosingDay(db::Connection& c, const QString& tab);

// The inclusive text bound just below an exclusive one: 20261226 ->
// 20261225, 20261201 -> 20261131 (every day of November, as text).
QString inclusiveEnd(const QString& exclusiveEnd);

// Inclusive date bounds as the user reads them, "11/26～12/25": bounds that
// are no real date (a 31st of February) show the real days they enclose.
QString periodCaption(const QString& from, const QString& to);

// What the totals panel says it sums: "11/26～12/25", "クリア以降" or "全期間".
QString periodCaption(const AccountingPeriod& p);

// The same at length, for a tooltip: with years, and the clear marker's date.
QString periodDescription(const AccountingPeriod& p);

} // namespace store
