#pragma once
#include <QString>
#include <string_view>

namespace ui { class FlexGrid; }

// Cell texts shared by the list and table formats.
namespace listwin {

// "20240305" -> "2024.03.05": characters 1-4, 5-6 and 7-8 joined by dots.
QString dateText(std::string_view yyyymmdd);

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
