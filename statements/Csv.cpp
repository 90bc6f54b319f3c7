/*
 * Turns decoded statement text into records of fields. guessSeparator samples the text's opening
 * lines to choose a tab or a comma. splitRecords then walks the text once, character by character.
 * It tracks whether it is inside quotes and counts line breaks, including those inside quoted
 * fields, so each Record carries the line it starts on.
 */
#include "statements/Csv.h"

namespace statements {

QChar guessSeparator(const QString& text) {
    int tabs = 0, commas = 0, lines = 0;
    bool quoted = false;
    for (QChar c : text) {
        // Separators and newlines inside quotes are not counted, so a quoted comma in a
        // tab-separated file does not sway the choice.
        if (c == QLatin1Char('"')) quoted = !quoted;
        else if (quoted) continue;
        else if (c == QLatin1Char('\t')) ++tabs;
        else if (c == QLatin1Char(',')) ++commas;
        else if (c == QLatin1Char('\n') && ++lines >= 30) break;
    }
    // A tie goes to the comma; for example, one tab and one comma give a comma.
    return tabs > commas ? QLatin1Char('\t') : QLatin1Char(',');
}

std::optional<ReadError> splitRecords(const QString& text, QList<Record>& out) {
    const QChar sep = guessSeparator(text);
    const qsizetype n = text.size();
    int line = 1;
    Record rec{1, {}};
    QString field;
    bool quoted = false;      // inside a quoted field
    bool wasQuoted = false;   // the current field began with a quote
    int quoteLine = 0;
    // Clearing wasQuoted here lets the next field open its own quote.
    auto endField = [&] {
        rec.fields << field;
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        endField();
        out << rec;
        // line has already been advanced past the break, so the new record starts on the following
        // line.
        rec = Record{line, {}};
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && !(i + 1 < n && text[i + 1] == QLatin1Char('\n'))))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens only at the very start of a field. Once a quoted field has closed, a later
        // quote in it is kept as a character.
        if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
            quoteLine = line;
        } else if (c == sep) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
            ++line;
            endRecord();
        } else {
            // Text after a closing quote ("abc"def) is kept too.
            field += c;
        }
    }
    if (quoted)
        return ReadError{QStringLiteral("引用符（\"）が閉じられていません。"), quoteLine};
    // A last line without a line break still becomes a record. A trailing break leaves nothing
    // pending, so no empty record is added. A final "" is kept as a record of one empty field.
    if (!field.isEmpty() || !rec.fields.isEmpty() || wasQuoted) endRecord();
    return std::nullopt;
}

} // namespace statements
