/*
 * Parses typed amounts into plain half-width decimal text and formats stored amounts for display.
 * normaliseAmount maps full-width and IME characters to ASCII, splits off the sign, whole part and
 * fraction, checks thousands groups, strips leading and trailing zeros and caps the whole part at
 * twelve digits. readWholeAmount builds on it and, only when it refuses, checks again whether
 * length alone was the reason. The other helpers convert stored values and number texts on their
 * own, without shared state.
 */
#include "store/Amount.h"
#include <QRegularExpression>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace store {

namespace {

QChar halfWidth(QChar c) {
    const char16_t u = c.unicode();
    // Full-width digits map by their offset from the full-width zero.
    if (u >= u'０' && u <= u'９') return QChar(u'0' + (u - u'０'));
    switch (u) {
    // The long vowel mark and the dash variants are all read as a minus.
    case u'－': case u'ー': case u'−': case u'‐': return QLatin1Char('-');
    case u'＋': return QLatin1Char('+');
    case u'．': return QLatin1Char('.');
    case u'，': return QLatin1Char(',');
    case u'　': return QLatin1Char(' ');
    default: return c;
    }
}

constexpr int kMaxWholeDigits = 12;

} // namespace

std::optional<QString> normaliseAmount(const QString& typed) {
    QString s;
    s.reserve(typed.size());
    for (QChar c : typed) s.append(halfWidth(c));
    s = s.trimmed();
    if (s.isEmpty()) return std::nullopt;

    bool negative = false;
    int i = 0;
    // One leading sign at most; a plus is simply dropped.
    if (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+')) {
        negative = s[0] == QLatin1Char('-');
        i = 1;
    }
    const int dot = s.indexOf(QLatin1Char('.'), i);
    const QString whole = s.mid(i, dot < 0 ? -1 : dot - i);
    const QString frac = dot < 0 ? QString() : s.mid(dot + 1);
    // A bare sign or a lone point is refused, while ".5" and "5." pass.
    if (whole.isEmpty() && frac.isEmpty()) return std::nullopt;

    // Separators only between groups of three, counted from the point.
    QString digits;
    if (whole.contains(QLatin1Char(','))) {
        const QStringList groups = whole.split(QLatin1Char(','));
        for (int g = 0; g < groups.size(); ++g) {
            const int len = int(groups[g].size());
            // "12,345" passes as groups "12" and "345"; "1,23", "1234,567" and ",123" fail.
            if (g == 0 ? (len < 1 || len > 3) : len != 3) return std::nullopt;
        }
        digits = groups.join(QString());
    } else {
        digits = whole;
    }
    for (QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    for (QChar c : frac)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;

    int lead = 0;
    while (lead < digits.size() - 1 && digits[lead] == QLatin1Char('0')) ++lead;
    digits = digits.mid(lead);
    if (digits.isEmpty()) digits = QStringLiteral("0");
    if (digits.size() > kMaxWholeDigits) return std::nullopt;

    QString fraction = frac;
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    QString out = digits;
    if (!fraction.isEmpty()) out += QLatin1Char('.') + fraction;
    // "-0" and "-0.00" come out as "0", since the fraction's zeros were trimmed.
    if (negative && out != QLatin1String("0")) out.prepend(QLatin1Char('-'));
    return out;
}

std::optional<WholeAmount> readWholeAmount(const QString& typed) {
    if (const std::optional<QString> n = normaliseAmount(typed)) {
        WholeAmount w;
        w.fraction = n->contains(QLatin1Char('.'));
        // Only the whole part is kept: "12.9" gives 12 with fraction set, "-12.5" gives -12.
        w.value = n->section(QLatin1Char('.'), 0, 0).toLongLong();
        return w;
    }
    // A number refused only for its length: thirteen or more whole digits.
    QString s;
    for (QChar c : typed) s.append(halfWidth(c));
    s = s.trimmed().remove(QLatin1Char(','));
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) s = s.mid(1);
    const QString whole = s.section(QLatin1Char('.'), 0, 0);
    // Commas are dropped without checking groups here: "1,234,567,890,123" has thirteen whole
    // digits, so it is reported as too large.
    const bool digits = whole.size() > kMaxWholeDigits &&
                        std::all_of(s.begin(), s.end(), [](QChar c) { return c.isDigit() || c == QLatin1Char('.'); }) &&
                        s.count(QLatin1Char('.')) <= 1;
    if (!digits) return std::nullopt;
    WholeAmount w;
    w.tooLarge = true;
    return w;
}

qint64 wholeAmount(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return 0;
    // llround rounds halves away from zero: 2.5 gives 3, -2.5 gives -3.
    if (v.typeId() == QMetaType::Double) return qint64(std::llround(v.toDouble()));
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return v.toLongLong();
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? qint64(std::llround(d)) : 0;
}

QString groupDigits(const QString& amount) {
    QString s = amount;
    const int len = int(s.size());
    for (int p = len - 3; p > 0; p -= 3) {
        // Keeps a comma from following the sign: "-123456" gets one at 4, giving "-123,456", then
        // stops at 1.
        if (p == 1 && s[0] == QLatin1Char('-')) break;
        s.insert(p, QLatin1Char(','));
    }
    return s;
}

QString ungroupDigits(const QString& text) {
    QString s = text;
    s.remove(QLatin1Char(','));
    return s;
}

QString decimalText(double v) {
    // Whole values below 1e15 print with no point or exponent; others use 15 significant digits.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

bool readsAsNumber(const QString& s, double* value) {
    static const QRegularExpression re(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*$)"));
    if (!re.match(s).hasMatch()) return false;
    *value = s.trimmed().toDouble();
    return true;
}

} // namespace store
