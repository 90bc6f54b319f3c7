#pragma once
#include "statements/Decode.h"
#include <QList>
#include <QStringList>

namespace statements {

// One record of a delimited file and the line it starts on (1-based).
struct Record {
    int line = 0;
    QStringList fields;
};

// Splits text into records: comma- or tab-separated (whichever the first
// lines use), fields in double quotes may hold separators, doubled quotes and
// line breaks; CR LF, LF and CR all end a line. A quote that is never closed
// is an error naming the line it opened on. A quote inside an unquoted field
// is kept as a character, as spreadsheets write it.
std::optional<ReadError> splitRecords(const QString& text, QList<Record>& out);

// The separator the text uses: a tab when its first lines hold more tabs than commas.
QChar guessSeparator(const QString& text);

} // namespace statements
