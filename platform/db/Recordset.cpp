/*
 * Holds a query's rows as one flat row-major vector with a row cursor over it, and turns values
 * into the text the windows show.
 */
#include "platform/db/Recordset.h"

namespace db {

// The row count is cells divided by columns, rounded down; zero columns means no rows.
Recordset::Recordset(int columns, std::vector<QVariant> cells)
    : columns_(columns),
      count_(columns > 0 ? int(cells.size() / size_t(columns)) : 0),
      cells_(std::move(cells)) {}

QVariant Recordset::field(int i) const {
    if (eof() || i < 0 || i >= columns_) return {};
    return cells_[size_t(pos_) * size_t(columns_) + size_t(i)];
}

QString Recordset::text(int i) const { return valueText(field(i)); }

QString valueText(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return {};
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // When 17 significant digits need an exponent, fixed notation is used: 1e20 shows as
        // 100000000000000000000.0000. Otherwise 15 digits are used, so 0.1 shows as 0.1 and 3.0
        // shows as 3.
        return QString::number(d, 'g', 17).contains(QLatin1Char('e'))
                   ? QString::number(d, 'f', 4)
                   : QString::number(d, 'g', 15);
    }
    return v.toString();
}

} // namespace db
