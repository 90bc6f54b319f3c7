/*
 * Turns the period choices and typed dates into inclusive YYYYMMDD text bounds. monthBounds serves
 * "今月分" and "前月分", and parseDate normalizes one typed date. givenPeriod runs parseDate on both
 * typed dates and reports the first problem it finds.
 */
#include "listwin/Period.h"
#include "store/AccountingPeriod.h"
#include <QRegularExpression>

namespace listwin {

namespace {

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

const QString kForms = QStringLiteral("2026/3/1、2026-03-01、20260301 のいずれかの形で入力してください。");

} // namespace

// For LastMonth, back is 1 and moves one month or accounting period earlier.
Period monthBounds(PeriodChoice choice, const QDate& today, std::optional<int> closingDay) {
    const int back = choice == PeriodChoice::LastMonth ? 1 : 0;
    if (closingDay) {
        const store::AccountingPeriod p = store::monthlyPeriod(today, *closingDay, back);
        return {p.start, store::inclusiveEnd(p.end)};
    }
    // With calendar months, today 2026-01-15 and LastMonth, this gives 2025-12-01, which yields
    // "20251201" to "20251231".
    const QDate month = QDate(today.year(), today.month(), 1).addMonths(-back);
    const QString ym = QString::number(month.year()) + twoDigits(month.month());
    return {ym + QStringLiteral("01"), ym + QStringLiteral("31")};
}

std::optional<QString> parseDate(const QString& typed) {
    // Full-width digits and signs become their ASCII forms.
    const QString s = typed.normalized(QString::NormalizationForm_KC).trimmed();
    // The separator is captured and matched again by \2, so mixed forms such as 2026/03-01 are
    // refused.
    static const QRegularExpression separated(QStringLiteral("^(\\d{4})([/-])(\\d{1,2})\\2(\\d{1,2})$"));
    static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
    QRegularExpressionMatch m = separated.match(s);
    int y = 0, mo = 0, d = 0;
    if (m.hasMatch()) {
        y = m.captured(1).toInt();
        mo = m.captured(3).toInt();
        d = m.captured(4).toInt();
    } else if ((m = compact.match(s)).hasMatch()) {
        y = m.captured(1).toInt();
        mo = m.captured(2).toInt();
        d = m.captured(3).toInt();
    } else {
        return std::nullopt;
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31) return std::nullopt;
    // The output has a fixed width, so "2026/3/1" becomes "20260301" and later text comparisons
    // order dates correctly.
    return QStringLiteral("%1%2%3").arg(y, 4, 10, QLatin1Char('0')).arg(twoDigits(mo), twoDigits(d));
}

GivenPeriod givenPeriod(const QString& from, const QString& to) {
    GivenPeriod g;
    const std::optional<QString> f = parseDate(from);
    const std::optional<QString> t = parseDate(to);
    // Blank or spaces-only input asks for the date; any other text is quoted back as unreadable.
    auto fault = [&](const QString& caption, const QString& text) {
        return text.trimmed().isEmpty() ? QStringLiteral("%1を入力してください。\n%2").arg(caption, kForms)
                                        : QStringLiteral("%1「%2」は日付として読めません。\n%3").arg(caption, text, kForms);
    };
    // A bad start date is reported first; faultInTo marks a bad end date or a start that comes
    // after the end.
    if (!f) {
        g.fault = fault(QStringLiteral("開始日"), from);
    } else if (!t) {
        g.fault = fault(QStringLiteral("終了日"), to);
        g.faultInTo = true;
    } else if (*f > *t) {
        g.fault = QStringLiteral("開始日が終了日より後になっています。");
        g.faultInTo = true;
    } else {
        g.period = {*f, *t};
    }
    return g;
}

} // namespace listwin
