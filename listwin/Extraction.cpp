/*
 * Turns stored values into the cell texts the formats share: an eight-character date into dotted
 * form, the date column's width at the grid's font, and a signed whole number with a comma before
 * every third digit.
 */
#include "listwin/Extraction.h"
#include "platform/ui/FlexGrid.h"

namespace listwin {

QString dateText(std::string_view d) {
    // The fast path needs eight bytes, each below 0x80, so that one byte is one character;
    // anything else is decoded from UTF-8 first.
    bool ascii = d.size() >= 8;
    for (size_t i = 0; ascii && i < 8; ++i) ascii = static_cast<unsigned char>(d[i]) < 0x80;
    if (ascii) {
        // The usual stored form: one allocation, no intermediate strings.
        QString s(10, Qt::Uninitialized);
        QChar* o = s.data();
        for (int i = 0; i < 4; ++i) *o++ = QLatin1Char(d[size_t(i)]);
        *o++ = QLatin1Char('.');
        *o++ = QLatin1Char(d[4]);
        *o++ = QLatin1Char(d[5]);
        *o++ = QLatin1Char('.');
        *o++ = QLatin1Char(d[6]);
        *o++ = QLatin1Char(d[7]);
        return s;
    }
    const QString s = QString::fromUtf8(d.data(), qsizetype(d.size()));
    return s.mid(0, 4) + QLatin1Char('.') + s.mid(4, 2) + QLatin1Char('.') + s.mid(6, 2);
}

DateColumns dateColumns(const ui::FlexGrid& grid) {
    const int date = qMax(900, grid.cellTwipsFor(QStringLiteral("0000.00.00")));
    // A date needing 1100 twips widens its column by 200 and leaves 3600 - 200 = 3400 for the
    // purpose column.
    return {date, 3600 - (date - 900)};
}

QString groupedNumber(qint64 v) {
    // Digits are produced from the right; a comma before every third.
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    // Negating through quint64 keeps the smallest qint64 from overflowing.
    quint64 u = v < 0 ? 0 - quint64(v) : quint64(v);
    int n = 0;
    do {
        if (n > 0 && n % 3 == 0) *--p = ',';
        *--p = char('0' + u % 10);
        u /= 10;
        ++n;
    } while (u != 0);
    if (v < 0) *--p = '-';
    return QString::fromLatin1(p, end - p);
}

} // namespace listwin
