#include "store/WindowParameters.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "store/Amount.h"
#include "store/Sql.h"
#include <cmath>
#include <limits>

namespace store {

QString windowParameter(db::Connection& c, const QString& key) {
    // The key carries a trailing blank; text equality ignores it.
    const db::Recordset rs = c.query(sql::kSelectParameter, {key + QLatin1Char(' ')});
    if (rs.eof()) return QStringLiteral("0");
    const QString value = rs.text(1);
    double v = 0;
    if (!readsAsNumber(value, &v)) return QStringLiteral("0");
    // Callers round the value to an int: anything outside that range (or
    // negative) is as unusable as a non-number.
    const double rounded = std::nearbyint(v);
    if (rounded < 0 || rounded > double(std::numeric_limits<int>::max())) return QStringLiteral("0");
    return value;
}

void setWindowParameter(db::Connection& c, const QString& key, const QString& value) {
    c.execute(sql::kUpdateParameter, {value, key});
}

void setWindowParameters(db::Connection& c, std::initializer_list<std::pair<QString, QString>> keyValues) {
    // Window places are a convenience: a read-only ledger (the user has been
    // told it is) simply keeps the ones it has.
    if (c.readOnly()) return;
    db::Transaction t(c);
    for (const auto& [key, value] : keyValues) setWindowParameter(c, key, value);
    t.commit();
}

} // namespace store
