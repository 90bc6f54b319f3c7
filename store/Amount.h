#pragma once
#include <QString>
#include <optional>

namespace store {

// Reads an amount as typed: a decimal number with an optional sign and
// fraction, in half- or full-width digits, with the full-width or IME minus
// sign, and with thousands separators in their places (1,200 or １，２００).
// Returns it as plain half-width text ("1200", "-1500", "12.5"), or nothing
// when it is not such a number or has more than twelve whole digits.
std::optional<QString> normaliseAmount(const QString& typed);

// A typed amount meant as whole yen (budgets, fixed costs).
struct WholeAmount {
    qint64 value = 0;
    bool fraction = false; // it has a fractional part
    bool tooLarge = false; // more whole digits than the ledger keeps
};
// Nothing when the text is not a number at all.
std::optional<WholeAmount> readWholeAmount(const QString& typed);

// A stored amount or sum read as a whole number (fractions round half away from zero).
qint64 wholeAmount(const QVariant& v);

// Amount text as shown: "1234567" -> "1,234,567", "-123456" -> "-123,456".
QString groupDigits(const QString& amount);
// The same text with every comma taken out again.
QString ungroupDigits(const QString& text);

// A number as the shortest decimal text (1234, 1234.5).
QString decimalText(double v);

// Whether a stored text reads as a decimal number (blanks around it allowed);
// its value goes to *value.
bool readsAsNumber(const QString& s, double* value);

} // namespace store
