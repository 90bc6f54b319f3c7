/*
 * Decodes a statement's bytes into text. It tries UTF-8 first and falls back to code page 932
 * through iconv. Every failure becomes a ReadError that lineOf places at the line holding the
 * offending byte. The checks run in a fixed order: byte-order mark, emptiness, NUL bytes, UTF-8
 * validity, then CP932. A file with a UTF-8 byte-order mark never falls back to CP932.
 */
#include "statements/Decode.h"
#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>

namespace statements {

namespace {

// Counts the line breaks before offset. An offset past the end counts the whole array.
int lineOf(const QByteArray& bytes, qsizetype offset) {
    int line = 1;
    for (qsizetype i = 0; i < offset && i < bytes.size(); ++i) {
        // CR LF counts once, a lone CR as a line end of its own.
        if (bytes[i] == '\n') ++line;
        else if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) ++line;
    }
    return line;
}

// The offset of the first byte that does not start valid UTF-8, or -1.
qsizetype firstInvalidUtf8(const QByteArray& b) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.constData());
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int len = 0;
        unsigned min = 0;
        unsigned cp = 0;
        if (c < 0x80) { ++i; continue; }
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; min = 0x80; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; min = 0x800; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; min = 0x10000; }
        else return i;
        // A sequence cut off by the end of the data is invalid at its lead byte.
        if (i + len > n) return i;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return i;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Rejects overlong forms, surrogates and values beyond Unicode. For example, C0 80 decodes
        // to 0, which is below the minimum 0x80, so it is invalid.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += len;
    }
    return -1;
}

// Strict code page 932: the offset of the first byte iconv cannot read, or -1.
qsizetype fromCp932(const QByteArray& in, QString& out) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    // When the conversion cannot be opened, offset 0 is reported, so the file fails on its first
    // line.
    if (cd == iconv_t(-1)) return 0;
    QByteArray buf;
    // CP932 uses one or two bytes per character and UTF-8 uses up to three, so this is a starting
    // size. E2BIG doubles the buffer and resumes where output stopped.
    buf.resize(in.size() * 3 / 2 + 16);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    char* dst = buf.data();
    size_t dstLeft = size_t(buf.size());
    qsizetype bad = -1;
    while (srcLeft > 0) {
        // A result other than -1 means every byte was converted.
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1)) break;
        if (errno == E2BIG) {
            const ptrdiff_t used = dst - buf.data();
            buf.resize(buf.size() * 2);
            dst = buf.data() + used;
            dstLeft = size_t(buf.size() - used);
            continue;
        }
        // Any other error leaves src at the byte that could not be read, which gives the offset.
        bad = src - in.constData();
        break;
    }
    iconv_close(cd);
    if (bad >= 0) return bad;
    buf.resize(dst - buf.data());
    out = QString::fromUtf8(buf);
    return -1;
}

} // namespace

QString ReadError::text() const {
    return line > 0 ? QStringLiteral("%1行目: %2").arg(line).arg(message) : message;
}

std::optional<ReadError> decodeStatement(const QByteArray& bytes, DecodedText& out) {
    QByteArray body = bytes;
    const bool bom = body.startsWith("\xEF\xBB\xBF");
    if (bom) body.remove(0, 3);
    // Text of blanks only counts as empty.
    if (body.trimmed().isEmpty()) return ReadError{QStringLiteral("ファイルが空です。"), 0};
    // The NUL check comes before any decoding, so a binary file is reported as such rather than as
    // a bad encoding.
    if (const qsizetype nul = body.indexOf('\0'); nul >= 0)
        return ReadError{QStringLiteral("明細のファイルではありません（文字でないデータがあります）。"),
                         lineOf(body, nul)};
    const qsizetype badUtf8 = firstInvalidUtf8(body);
    if (badUtf8 < 0) {
        out = {QString::fromUtf8(body), Encoding::Utf8};
        return std::nullopt;
    }
    // A byte-order mark declares UTF-8, so invalid bytes are an error instead of a reason to try
    // CP932.
    if (bom)
        return ReadError{QStringLiteral("UTF-8 として読めない文字があります。"), lineOf(body, badUtf8)};
    QString text;
    const qsizetype badCp932 = fromCp932(body, text);
    if (badCp932 >= 0)
        return ReadError{QStringLiteral("文字コードが UTF-8 でも Shift_JIS（CP932）でもない文字があります。"),
                         lineOf(body, badCp932)};
    out = {text, Encoding::Cp932};
    return std::nullopt;
}

} // namespace statements
