/*
 * Turns a tab's accounting period into text bounds and captions for the totals panel. Bounds are
 * YYYYMMDD texts that may name a day past a month's end; realDay maps such a bound to the real day
 * it encloses, and shortDay and longDay print that day, or the bound itself when it is no date.
 * monthlyPeriod reuses accountingMonth, and monthlyClosingDay reads the first category's flag and
 * the stored day from the ledger. Captions of a month turn its exclusive end into an inclusive one
 * first.
 */
#include "store/AccountingPeriod.h"
#include "platform/db/Connection.h"
#include "store/AccountingMonth.h"
#include "store/Sql.h"
#include <algorithm>

namespace store {

namespace {

// The real day a text bound stands for: a day beyond its month's end is the
// next month's first as a start, its month's last as an end. Nothing when
// the text is not a date of eight digits.
std::optional<QDate> realDay(const QString& bound, bool isStart) {
    if (bound.size() != 8 || !std::all_of(bound.begin(), bound.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    const int y = bound.left(4).toInt(), m = bound.mid(4, 2).toInt(), d = bound.mid(6, 2).toInt();
    // A month outside 1 to 12 or day 00 is no date; days past the month's end are mapped next.
    if (m < 1 || m > 12 || d < 1) return std::nullopt;
    const QDate first(y, m, 1);
    if (d <= first.daysInMonth()) return QDate(y, m, d);
    // "20260231" as a start gives 2026-03-01, as an end 2026-02-28.
    return isStart ? first.addMonths(1) : QDate(y, m, first.daysInMonth());
}

QString shortDay(const QString& bound, bool isStart) {
    const std::optional<QDate> d = realDay(bound, isStart);
    // Bounds that are no date are shown as stored.
    return d ? QStringLiteral("%1/%2").arg(d->month()).arg(d->day()) : bound;
}

QString longDay(const QString& bound, bool isStart) {
    const std::optional<QDate> d = realDay(bound, isStart);
    return d ? QStringLiteral("%1/%2/%3").arg(d->year()).arg(d->month()).arg(d->day()) : bound;
}

} // namespace

bool isYes(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return false;
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    bool ok = false;
    const double d = s.toDouble(&ok);
    return ok && d != 0;
}

int closingDay(const std::optional<QString>& stored) { return closingDayOf(stored ? &*stored : nullptr); }

AccountingPeriod monthlyPeriod(const QDate& today, int day, int monthsBack) {
    // Today 2026-03-10, day 25, monthsBack 1: today lies in the month from 20260225, so the period
    // is 20260125 to 20260225.
    const AccountingMonth m = accountingMonth(today, day).shifted(-monthsBack);
    return {AccountingPeriod::Kind::Month, m.start, m.end};
}

std::optional<int> monthlyClosingDay(db::Connection& c, const QString& tab) {
    // Only the first category's flag counts, as on the totals panel.
    const db::Recordset first = c.query(sql::kSelectFirstMonthlyFlag, {tab});
    if (first.eof() || !isYes(first.field(0))) return std::nullopt;
    const db::Recordset tool = c.query(sql::kSelectClosingDay, {tab});
    // A monthly tab without a stored day still gets a day: closingDay turns nothing into 1.
    return closingDay(tool.eof() ? std::nullopt : std::optional(tool.text(0)));
}

QString inclusiveEnd(const QString& exclusiveEnd) {
    const int y = exclusiveEnd.left(4).toInt(), m = exclusiveEnd.mid(4, 2).toInt(), d = exclusiveEnd.mid(6, 2).toInt();
    if (d > 1) return entryDateText(y, m, d - 1);
    // A 1st steps back to day 31 of the month before, as text: 20260101 gives 20251231.
    return m > 1 ? entryDateText(y, m - 1, 31) : entryDateText(y - 1, 12, 31);
}

QString periodCaption(const QString& from, const QString& to) {
    return shortDay(from, true) + QStringLiteral("～") + shortDay(to, false);
}

QString periodCaption(const AccountingPeriod& p) {
    switch (p.kind) {
    // The end shown is the last day counted, not the exclusive bound.
    case AccountingPeriod::Kind::Month: return periodCaption(p.start, inclusiveEnd(p.end));
    case AccountingPeriod::Kind::Since: return QStringLiteral("クリア以降");
    case AccountingPeriod::Kind::All: break;
    }
    return QStringLiteral("全期間");
}

QString periodDescription(const AccountingPeriod& p) {
    switch (p.kind) {
    case AccountingPeriod::Kind::Month:
        return QStringLiteral("%1～%2 の合計（月締め）").arg(longDay(p.start, true), longDay(inclusiveEnd(p.end), false));
    case AccountingPeriod::Kind::Since:
        return QStringLiteral("%1 のクリア以降の合計").arg(longDay(p.start, true));
    case AccountingPeriod::Kind::All: break;
    }
    return QStringLiteral("全ての記帳の合計");
}

} // namespace store
