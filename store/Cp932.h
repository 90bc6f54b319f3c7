#pragma once
#include <QByteArray>
#include <QString>

namespace store {

// Encodes text in code page 932. A character the code page cannot hold
// becomes "?", and *replaced (when given) counts them.
QByteArray toCp932(const QString& text, int* replaced = nullptr);
// Whether the system's iconv converts between UTF-8 and code page 932; without
// it no CSV file could be written as it should.
bool cp932Available();
// Whether iconv converts from one encoding to the other (named as iconv names them).
bool iconvConverts(const char* to, const char* from);

// Decodes code page 932 bytes; undecodable bytes become U+FFFD.
QString fromCp932(const QByteArray& bytes);

} // namespace store
