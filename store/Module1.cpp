#include "store/Module1.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "store/Cp932.h"
#include "store/Sql.h"
#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace Module1 {

namespace {
std::shared_ptr<db::Connection> g_db;
quint64 g_generation = 0;
} // namespace

bool readsAsNumber(const QString& s, double* value) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!re.match(s).hasMatch()) return false;
    *value = s.trimmed().toDouble();
    return true;
}

db::Connection& db() { return *g_db; }
bool hasDb() { return g_db != nullptr; }
void setDb(std::shared_ptr<db::Connection> c) {
    g_db = std::move(c);
    ++g_generation;
}
quint64 dbGeneration() { return g_generation; }

QString paramread(const QString& key) {
    // The key carries a trailing blank; text equality ignores it.
    const db::Recordset rs = db().query(sql::kSelectParameter, {key + QLatin1Char(' ')});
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

void paramwrite(const QString& value, const QString& key) {
    db().execute(sql::kUpdateParameter, {value, key});
}

void writeParameters(std::initializer_list<std::pair<QString, QString>> keyValues) {
    // Window places are a convenience: a read-only ledger (the user has been
    // told it is) simply keeps the ones it has.
    if (db().readOnly()) return;
    db::Transaction t(db());
    for (const auto& [key, value] : keyValues) paramwrite(value, key);
    t.commit();
}

QString commaset(const QString& amount) {
    QString s = amount;
    const int len = int(s.size());
    for (int p = len - 3; p > 0; p -= 3) {
        if (p == 1 && s[0] == QLatin1Char('-')) break;
        s.insert(p, QLatin1Char(','));
    }
    return s;
}

QString commadel(const QString& text) {
    QString s = text;
    s.remove(QLatin1Char(','));
    return s;
}

std::optional<QString> passcode(const QString& password) {
    qint64 acc = 0;
    const auto ucs4 = password.toUcs4();
    for (char32_t cp : ucs4) {
        const QByteArray bytes = store::toCp932(QString::fromUcs4(&cp, 1));
        int code;
        if (bytes.size() >= 2)
            code = qint16(quint16((quint8(bytes[0]) << 8) | quint8(bytes[1])));
        else
            code = bytes.isEmpty() ? 0 : quint8(bytes[0]);
        acc = acc * 2 + code;
        if (acc > std::numeric_limits<qint32>::max() || acc < std::numeric_limits<qint32>::min())
            return std::nullopt;
    }
    return QString::number(acc % kDigestModulus);
}

QString decimalText(double v) {
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

} // namespace Module1
