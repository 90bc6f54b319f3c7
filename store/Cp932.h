#pragma once
#include <QByteArray>
#include <QString>

namespace store {

// Encodes text in code page 932. A character the code page cannot hold
// becomes "?", and *replaced (when given) counts them.
QByteArray toCp932(const QString& text, int* replaced = nullptr);
// Decodes code page 932 bytes; undecodable bytes become U+FFFD.
QString fromCp932(const QByteArray& bytes);

} // namespace store
