/*
 * Computes accounting months that run from a closing day in one calendar month up to the same day
 * of the next, as YYYYMMDD text bounds, and maps dates, "YYYYMM" keys and a tab's stored closing
 * day onto them. make builds each month value; accountingMonth, accountingMonthOf and shifted all
 * go through it, so start and end always come from entryDateText with one closing day.
 * tabClosingDay reads the tab's flag and stored day from the ledger and falls back to 1, which
 * gives calendar months.
 */
#include "store/AccountingMonth.h"
#include "platform/db/Connection.h"
#include "store/Sql.h"
#include <algorithm>

namespace store {

namespace {

// Yes/no columns hold 0/1 here; imported ledgers may bring -1 or text.
bool isTrue(const QVariant& v) {
    // Any nonzero number counts as yes, so "-1" is true while "yes" is false.
    if (v.isNull() || !v.isValid()) return false;
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok && d != 0;
}

AccountingMonth make(int year, int month, int day) {
    AccountingMonth m;
    m.year = year;
    m.month = month;
    m.closingDay = day;
    // Stepping from the 1st keeps a late closing day from spilling over: 2026-01 with day 31 gives
    // start 20260131 and end 20260231, a text bound only.
    const QDate next = QDate(year, month, 1).addMonths(1);
    m.start = entryDateText(year, month, day);
    m.end = entryDateText(next.year(), next.month(), day);
    return m;
}

} // namespace

QString entryDateText(int year, int month, int day) {
    return QStringLiteral("%1%2%3")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

QString AccountingMonth::key() const { return start.left(6); }

QDate AccountingMonth::firstDay() const {
    const QDate first(year, month, 1);
    // A closing day past the month's end starts on the next month's first day.
    return closingDay > first.daysInMonth() ? first.addMonths(1) : QDate(year, month, closingDay);
}

// Closing day 31 in January 2026: the next month's first day is 2026-03-01 (31 is past February's
// 28), so the last day is 2026-02-28.
QDate AccountingMonth::lastDay() const { return shifted(1).firstDay().addDays(-1); }

AccountingMonth AccountingMonth::shifted(int months) const {
    const QDate d = QDate(year, month, 1).addMonths(months);
    return make(d.year(), d.month(), closingDay);
}

AccountingMonth accountingMonth(const QDate& date, int closingDay) {
    QDate first(date.year(), date.month(), 1);
    // 2026-03-10 with closing day 25: 10 < 25, so it falls in the month 20260225 to 20260325.
    if (date.day() < closingDay) first = first.addMonths(-1);
    return make(first.year(), first.month(), closingDay);
}

AccountingMonth accountingMonthOf(const QString& key, int closingDay) {
    return make(key.left(4).toInt(), key.mid(4, 2).toInt(), closingDay);
}

int monthsBetween(const QString& fromKey, const QString& toKey) {
    // "202511" to "202602": 1×12 + 2 − 11 = 3.
    return (toKey.left(4).toInt() - fromKey.left(4).toInt()) * 12 + toKey.mid(4, 2).toInt() - fromKey.mid(4, 2).toInt();
}

int closingDayOf(const QString* stored) {
    if (!stored) return 1;
    const QString s = stored->trimmed();
    bool ok = false;
    const int d = s.toInt(&ok);
    // Only plain digits: " ", "-1", "+5" or "1.5" are not a day.
    const bool digits =
        !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit() && c.unicode() < 128; });
    // "07" gives 7; "0", "32" or an empty text give 1.
    return ok && digits && d >= 1 && d <= 31 ? d : 1;
}

int tabClosingDay(db::Connection& c, const QString& tab) {
    const db::Recordset cats = c.query(sql::kSelectPanelCategories, {tab});
    // Without a first row whose fifth field reads as yes, calendar months apply.
    if (cats.eof() || !isTrue(cats.field(4))) return 1;
    const db::Recordset tool = c.query(sql::kSelectClosingDay, {tab});
    if (tool.eof()) return 1;
    const QString day = tool.text(0);
    return closingDayOf(&day);
}

} // namespace store
