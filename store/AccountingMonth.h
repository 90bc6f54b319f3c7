#pragma once
#include <QDate>
#include <QString>

namespace db { class Connection; }

namespace store {

// One accounting month of a tab: from its closing day in one calendar month
// up to (not including) the same day of the next. Bounds are date texts, so
// day 31 of a short month is a valid bound; the month is named by the
// calendar month it starts in.
struct AccountingMonth {
    int year = 0;
    int month = 0;
    int closingDay = 1;
    QString start; // YYYYMMDD, inclusive
    QString end;   // YYYYMMDD, exclusive

    // "YYYYMM" of the calendar month it starts in.
    QString key() const;
    // The first and last real days it covers.
    QDate firstDay() const;
    QDate lastDay() const;
    // The month that follows or precedes it by n months.
    AccountingMonth shifted(int months) const;
};

// The accounting month that contains date for a closing day (1 for the
// calendar month): before the closing day the date still belongs to the
// month that began in the previous calendar month.
AccountingMonth accountingMonth(const QDate& date, int closingDay);
// The accounting month named by key "YYYYMM".
AccountingMonth accountingMonthOf(const QString& key, int closingDay);
// The number of months from a to b (b's key minus a's key).
int monthsBetween(const QString& fromKey, const QString& toKey);

// An entry date's text, YYYYMMDD; day may lie beyond its month's end.
QString entryDateText(int year, int month, int day);

// A stored closing day (ツール.パス) read as a day: plain digits 1 to 31;
// anything else (nothing stored, a blank, "-1") gives 1.
int closingDayOf(const QString* stored);

// The closing day a tab's months run from: its stored day when the tab has
// monthly closing, otherwise 1 (calendar months). Throws db::DbError.
int tabClosingDay(db::Connection& c, const QString& tab);

} // namespace store
