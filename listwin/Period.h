#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace listwin {

enum class PeriodChoice { ThisMonth, LastMonth, Given };

// Inclusive text bounds on an entry's date (YYYYMMDD). Day "31" closes every
// month because dates compare as text.
struct Period {
    QString from;
    QString to;
};

// "今月分" or "前月分": calendar months, or for a tab that closes monthly the
// accounting months between its closing days, as its totals panel counts them.
Period monthBounds(PeriodChoice choice, const QDate& today, std::optional<int> closingDay);

// A typed date as YYYYMMDD: 2026/3/1, 2026/03/01, 2026-03-01 or 20260301,
// in half- or full-width digits; nothing for anything else. Any day 1 to 31
// is taken, as the entries' own dates may hold a 31st of February.
std::optional<QString> parseDate(const QString& typed);

// The bounds of "期間指定", or what is wrong with the typed dates.
struct GivenPeriod {
    Period period;
    QString fault;      // the message; empty when both dates are good
    bool faultInTo = false; // the fault lies in the end date
};
GivenPeriod givenPeriod(const QString& from, const QString& to);

} // namespace listwin
