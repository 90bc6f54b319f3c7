/*
 * Converts text between UTF-8 and code page 932 using the system's iconv. Both toCp932 and
 * fromCp932 go through convert, which runs iconv over the whole input. When iconv reports the
 * output full, it doubles the buffer. On any other failure it skips the offending input and writes
 * a replacement. The two directions differ only in the replacement and in how many bytes a failed
 * character spans: a whole UTF-8 sequence when encoding, one byte when decoding.
 */
#include "store/Cp932.h"
#include <cerrno>
#include <iconv.h>

namespace store {

namespace {

// Length of the UTF-8 sequence that starts with byte b.
int utf8Length(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b >> 5) == 0x6) return 2;
    if ((b >> 4) == 0xE) return 3;
    if ((b >> 3) == 0x1E) return 4;
    // A continuation byte or an invalid lead byte counts as one byte, so a broken sequence is
    // skipped byte by byte.
    return 1;
}

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() { if (ok()) iconv_close(cd_); }
    bool ok() const { return cd_ != iconv_t(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Converts with iconv. Where a character cannot be converted, badLength
// tells how many input bytes it spans; replacement is written instead.
QByteArray convert(const char* to, const char* from, QByteArray in, const QByteArray& replacement,
                   size_t (*badLength)(const char*), int* bad) {
    if (bad) *bad = 0;
    Iconv cv(to, from);
    // When iconv cannot open this pair, the input comes back unchanged and *bad stays 0.
    if (!cv.ok()) return in;
    QByteArray out;
    out.resize(in.size() * 2 + 16);
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    // Keeps dst at the same offset after the resize moves the buffer.
    auto grow = [&] {
        const ptrdiff_t used = dst - out.data();
        out.resize(out.size() * 2);
        dst = out.data() + used;
        dstLeft = size_t(out.size() - used);
    };
    while (srcLeft > 0) {
        if (iconv(cv.get(), &src, &srcLeft, &dst, &dstLeft) != size_t(-1)) break;
        if (errno == E2BIG) {
            grow();
            continue;
        }
        // qMin stops a sequence cut off at the end from skipping past the input: a lone trailing
        // 0xE3 skips 1 byte, not 3.
        const size_t skip = qMin(badLength(src), srcLeft);
        src += skip;
        srcLeft -= skip;
        while (dstLeft < size_t(replacement.size())) grow();
        memcpy(dst, replacement.constData(), size_t(replacement.size()));
        dst += replacement.size();
        dstLeft -= size_t(replacement.size());
        if (bad) ++*bad;
    }
    // Trims the buffer to the bytes actually written.
    out.resize(dst - out.data());
    return out;
}

size_t utf8Char(const char* p) { return size_t(utf8Length(static_cast<unsigned char>(*p))); }
size_t oneByte(const char*) { return 1; }

} // namespace

bool iconvConverts(const char* to, const char* from) { return Iconv(to, from).ok(); }

bool cp932Available() { return iconvConverts("CP932", "UTF-8") && iconvConverts("UTF-8", "CP932"); }

QByteArray toCp932(const QString& text, int* replaced) {
    return convert("CP932", "UTF-8", text.toUtf8(), QByteArrayLiteral("?"), utf8Char, replaced);
}

QString fromCp932(const QByteArray& bytes) {
    return QString::fromUtf8(convert("UTF-8", "CP932", bytes, QByteArrayLiteral("\xEF\xBF\xBD"), oneByte, nullptr));
}

} // namespace store
