#pragma once
#include <QString>
#include <deque>
#include <string_view>
#include <unordered_map>

namespace db { class Rows; }

// Cell texts shared by the list and table formats.
namespace listwin {

// "20240305" -> "2024.03.05": characters 1-4, 5-6 and 7-8 joined by dots.
QString dateText(std::string_view yyyymmdd);

// A stored amount as the grid shows it (thousands separators) and as a whole
// number for the running total. The text belongs to the AmountTexts that
// gave it.
struct AmountCell {
    const QString* text;
    qint64 whole;
};

// Amount texts, each distinct whole amount's made once.
class AmountTexts {
public:
    // Column column of the current row.
    AmountCell cell(const db::Rows& rows, int column);

private:
    std::unordered_map<qint64, QString> whole_;
    std::deque<QString> other_;
};

// A whole number with thousands separators, as commaset writes it.
QString groupedNumber(qint64 v);

} // namespace listwin
