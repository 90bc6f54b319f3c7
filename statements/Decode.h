#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

namespace statements {

// Why a file could not be read, in Japanese; line is 0 when no one line is to blame.
struct ReadError {
    QString message;
    int line = 0;
    // The message with its line, as the user sees it.
    QString text() const;
};

// The encodings a statement comes in.
enum class Encoding { Utf8, Cp932 };

struct DecodedText {
    QString text;
    Encoding encoding = Encoding::Utf8;
};

// Statements larger than this are refused rather than read: a year of a
// household's statements is a few hundred kilobytes, and a file of this size
// (some 60,000 lines) is read, matched and shown in under a second.
inline constexpr qint64 kMaxFileBytes = 2 * 1024 * 1024;

// Decodes a statement: UTF-8 (with or without a byte-order mark) when the
// bytes are valid UTF-8, otherwise code page 932. Bytes that neither reads, a
// NUL (a binary file) or nothing at all give an error naming the line.
std::optional<ReadError> decodeStatement(const QByteArray& bytes, DecodedText& out);

} // namespace statements
