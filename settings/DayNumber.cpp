/*
 * Reads a stored closing day as a rounded whole number, giving nothing for null, non-numeric or
 * out-of-range values.
 */
#include "settings/DayNumber.h"
#include "store/Module1.h"
#include <cmath>

namespace settings {

std::optional<int> dayNumber(const QVariant& stored) {
    if (stored.isNull() || !stored.isValid()) return std::nullopt;
    double v = 0;
    if (!Module1::readsAsNumber(stored.toString(), &v) || std::fabs(v) > 1e6) return std::nullopt;
    // std::lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return int(std::lround(v));
}

} // namespace settings
