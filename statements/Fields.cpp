/*
 * Reads single statement fields. Dates come in western, compact or Japanese-era forms. Amounts
 * come in the many ways statements write them and are reduced to the ledger's plain signed text
 * through store::normaliseAmount. Descriptions are normalised to the form the user would type.
 * Each field is first passed through NFKC so full-width digits and signs match the ASCII patterns.
 * negated, isNegative and isZero work on that plain text by its leading minus alone.
 */
#include "statements/Fields.h"
#include "store/Amount.h"
#include <QRegularExpression>

namespace statements {

namespace {

// Each base is the year before the era's first year, so R8 gives 2018 + 8 = 2026. Any era that is
// not R or H is treated as Showa, with base 1925.
int eraBase(const QString& era) {
    const QChar e = era[0].toUpper();
    if (e == QLatin1Char('R') || era.startsWith(QStringLiteral("令"))) return 2018;
    if (e == QLatin1Char('H') || era.startsWith(QStringLiteral("平"))) return 1988;
    return 1925; // S, 昭和
}

} // namespace

DateField readDate(const QString& field) {
    // NFKC makes full-width digits plain and the era ligatures (㋿, ㍻) their names.
    const QString s = field.normalized(QString::NormalizationForm_KC).trimmed();
    if (s.isEmpty()) return {};
    static const QRegularExpression western(
        QStringLiteral(R"(^(\d{4})\s*[/\-.年]\s*(\d{1,2})\s*[/\-.月]\s*(\d{1,2})\s*日?(?:$|[\s(（T]))"));
    static const QRegularExpression compact(QStringLiteral(R"(^(\d{4})(\d{2})(\d{2})(?:$|\s))"));
    static const QRegularExpression era(QStringLiteral(
        R"(^(令和|平成|昭和|[RrHhSs])\s*(\d{1,2}|元)\s*[/\-.年]\s*(\d{1,2})\s*[/\-.月]\s*(\d{1,2})\s*日?(?:$|[\s(（]))"));
    int y = 0, m = 0, d = 0;
    // The patterns are tried in order: western, then compact, then era. The first match sets year,
    // month and day.
    if (auto w = western.match(s); w.hasMatch()) {
        y = w.captured(1).toInt(); m = w.captured(2).toInt(); d = w.captured(3).toInt();
    } else if (auto c = compact.match(s); c.hasMatch()) {
        y = c.captured(1).toInt(); m = c.captured(2).toInt(); d = c.captured(3).toInt();
    } else if (auto e = era.match(s); e.hasMatch()) {
        const QString n = e.captured(2);
        // 元 stands for the first year, so 平成元年 gives 1988 + 1 = 1989.
        y = eraBase(e.captured(1)) + (n == QStringLiteral("元") ? 1 : n.toInt());
        m = e.captured(3).toInt(); d = e.captured(4).toInt();
    } else {
        return {DateField::Kind::NotADate, {}};
    }
    // QDate decides validity, so 2026/2/30 is Invalid while text without a date shape is NotADate.
    const QDate date(y, m, d);
    if (!date.isValid()) return {DateField::Kind::Invalid, {}};
    return {DateField::Kind::Valid, date};
}

std::optional<QString> readAmount(const QString& field) {
    QString s = field.normalized(QString::NormalizationForm_KC).trimmed();
    if (s.isEmpty()) return std::nullopt;
    bool negative = false;
    // Parentheses mark a negative. A ▲ or △ inside them flips the sign again.
    if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        negative = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    if (s.startsWith(u'▲') || s.startsWith(u'△')) {
        negative = !negative;
        s = s.mid(1).trimmed();
    }
    // The sign may stand before or after the currency mark: -￥1,234, ￥-1,234.
    QString sign;
    // A sign is kept aside and rejoined after the currency mark is removed, so -￥1,234 and ￥-1,234
    // reach normaliseAmount as the same text.
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(u'−') || s.startsWith(QLatin1Char('+'))) {
        sign = s.left(1);
        s = s.mid(1).trimmed();
    }
    if (s.startsWith(u'¥') || s.startsWith(u'￥') || s.startsWith(QLatin1Char('\\'))) s = s.mid(1).trimmed();
    if (s.endsWith(u'円')) s.chop(1);
    // Text that does not start with a digit, sign or point is refused here. Everything else is
    // left to store::normaliseAmount to accept or refuse.
    if (s.isEmpty() || !(s[0].isDigit() || s[0] == QLatin1Char('-') || s[0] == QLatin1Char('.') ||
                         s[0] == QLatin1Char('+') || s[0] == u'−'))
        return std::nullopt;
    std::optional<QString> plain = store::normaliseAmount(sign + s);
    if (!plain) return std::nullopt;
    return negative ? negated(*plain) : *plain;
}

bool isNegative(const QString& amount) { return amount.startsWith(QLatin1Char('-')); }
// Only the exact text "0" counts as zero, so this relies on amounts already being in plain form.
bool isZero(const QString& amount) { return amount == QLatin1String("0"); }

QString negated(const QString& amount) {
    if (isZero(amount)) return amount;
    return isNegative(amount) ? amount.mid(1) : QLatin1Char('-') + amount;
}

QString storedText(const QString& field) {
    QString out;
    out.reserve(field.size());
    // Runs of half-width katakana go through NFKC, which also joins a voiced
    // mark to its letter (ｶﾞ → ガ); other characters stay as written (①, ㈱).
    QString run;
    auto flush = [&] {
        if (!run.isEmpty()) out += run.normalized(QString::NormalizationForm_KC);
        run.clear();
    };
    for (QChar c : field) {
        // U+FF61 to U+FF9F is the half-width katakana block, including the voiced marks. Whole
        // runs are normalised together so a mark can join the letter before it.
        if (c.unicode() >= 0xFF61 && c.unicode() <= 0xFF9F) {
            run += c;
        } else {
            flush();
            out += c;
        }
    }
    flush();
    // simplified trims and collapses ASCII and other Qt whitespace, but the ideographic space is
    // handled by the loops below.
    out = out.simplified();
    // The ideographic space is trimmed as well.
    while (out.startsWith(u'　')) out.remove(0, 1);
    while (out.endsWith(u'　')) out.chop(1);
    // The cut can leave a blank at the end, hence the trim after it.
    if (out.size() > kTextLimit) out = out.left(kTextLimit).trimmed();
    return out;
}

} // namespace statements
