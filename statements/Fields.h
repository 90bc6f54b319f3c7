#pragma once
#include <QDate>
#include <QString>
#include <optional>

namespace statements {

// A date field as statements write it: 2026/11/05, 2026/1/5, 2026-11-05,
// 20261105, 2026年11月5日, 2026.11.05, and the era forms R8.11.05, R08/11/05,
// 令和8年11月5日 (Heisei and Showa likewise; 元年 for the first year). A time
// or weekday after the day is ignored.
struct DateField {
    enum class Kind { Empty, NotADate, Invalid, Valid };
    Kind kind = Kind::Empty;
    QDate date;
};
DateField readDate(const QString& field);

// An amount field: 1234, 1,234, ￥1,234, 1,234円, full-width digits, a leading
// minus, ▲ or △ for negative, +20,000, (1,234) for negative. Returns the plain
// form the ledger keeps ("-1234", "12.5"), or nothing.
std::optional<QString> readAmount(const QString& field);

// The amount with its sign turned ("0" stays "0").
QString negated(const QString& amount);
bool isNegative(const QString& amount);
bool isZero(const QString& amount);

// The longest text a purpose keeps.
inline constexpr int kTextLimit = 50;

// A text as the user would type it: half-width katakana made full-width,
// blanks around it and runs of blanks inside made one, cut to kTextLimit.
QString storedText(const QString& field);

} // namespace statements
