#pragma once
#include <QString>
#include <deque>
#include <string_view>
#include <unordered_map>

namespace store { class PeriodRows; }
namespace ui { class FlexGrid; }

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
    // The amount of the current entry.
    AmountCell cell(const store::PeriodRows& rows);

private:
    std::unordered_map<qint64, QString> whole_;
    std::deque<QString> other_;
};

// The 日付 column's width in twips: 900, or what a whole date needs at the
// grid's font, the extra taken from the 用途 column of 3600.
struct DateColumns {
    int date;
    int purpose;
};
DateColumns dateColumns(const ui::FlexGrid& grid);

// A whole number with thousands separators, as commaset writes it.
QString groupedNumber(qint64 v);

} // namespace listwin
