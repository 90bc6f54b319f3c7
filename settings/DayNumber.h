#pragma once
#include <QVariant>
#include <optional>

namespace settings {

// A stored closing day read as a number: "15", " 7 ", "-1" give a number;
// " ", "" and NULL give nothing.
std::optional<int> dayNumber(const QVariant& stored);

} // namespace settings
