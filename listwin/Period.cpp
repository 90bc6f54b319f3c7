#include "listwin/Period.h"

namespace listwin {

namespace {
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
} // namespace

Period periodBounds(PeriodChoice choice, const QDate& today, const QString& givenFrom, const QString& givenTo) {
    switch (choice) {
    case PeriodChoice::ThisMonth: {
        const QString ym = QString::number(today.year()) + twoDigits(today.month());
        return {ym + QStringLiteral("01"), ym + QStringLiteral("31")};
    }
    case PeriodChoice::LastMonth: {
        const QString ym = today.month() == 1 ? QString::number(today.year() - 1) + QStringLiteral("12")
                                              : QString::number(today.year()) + twoDigits(today.month() - 1);
        return {ym + QStringLiteral("01"), ym + QStringLiteral("31")};
    }
    case PeriodChoice::Given:
        break;
    }
    return {givenFrom, givenTo};
}

} // namespace listwin
