#include "settings/DayNumber.h"
#include <QRegularExpression>
#include <cmath>

namespace settings {

std::optional<int> dayNumber(const QVariant& stored) {
    if (stored.isNull() || !stored.isValid()) return std::nullopt;
    static const QRegularExpression re(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)\s*$)"));
    const QString s = stored.toString();
    if (!re.match(s).hasMatch()) return std::nullopt;
    const double v = s.trimmed().toDouble();
    if (std::fabs(v) > 1e6) return std::nullopt;
    return int(std::lround(v));
}

} // namespace settings
