#pragma once
#include <QDate>
#include <QString>

namespace listwin {

enum class PeriodChoice { ThisMonth, LastMonth, Given };

// Inclusive text bounds on an entry's date (YYYYMMDD). Day "31" closes every
// month because dates compare as text.
struct Period {
    QString from;
    QString to;
};

// The given dates are used as typed, unchecked.
Period periodBounds(PeriodChoice choice, const QDate& today, const QString& givenFrom, const QString& givenTo);

} // namespace listwin
