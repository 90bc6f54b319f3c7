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

} // namespace

QByteArray toCp932(const QString& text, int* replaced) {
    if (replaced) *replaced = 0;
    QByteArray in = text.toUtf8();
    QByteArray out;
    out.resize(in.size() + 16);
    Iconv cv("CP932", "UTF-8");
    if (!cv.ok()) return in;
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    while (srcLeft > 0) {
        if (iconv(cv.get(), &src, &srcLeft, &dst, &dstLeft) != size_t(-1)) break;
        if (errno == E2BIG) {
            const ptrdiff_t used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = size_t(out.size() - used);
            continue;
        }
        // Unmappable or malformed: one character becomes "?".
        const size_t skip = qMin(size_t(utf8Length(static_cast<unsigned char>(*src))), srcLeft);
        src += skip;
        srcLeft -= skip;
        if (dstLeft == 0) {
            const ptrdiff_t used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            dstLeft = size_t(out.size() - used);
        }
        *dst++ = '?';
        --dstLeft;
        if (replaced) ++*replaced;
    }
    out.resize(dst - out.data());
    return out;
}

QString fromCp932(const QByteArray& bytes) {
    QByteArray in = bytes;
    QByteArray out;
    out.resize(in.size() * 3 + 16);
    Iconv cv("UTF-8", "CP932");
    if (!cv.ok()) return QString::fromLatin1(bytes);
    char* src = in.data();
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    while (srcLeft > 0) {
        if (iconv(cv.get(), &src, &srcLeft, &dst, &dstLeft) != size_t(-1)) break;
        if (dstLeft < 3) break;
        ++src;
        --srcLeft;
        memcpy(dst, "\xEF\xBF\xBD", 3);
        dst += 3;
        dstLeft -= 3;
    }
    return QString::fromUtf8(out.constData(), dst - out.data());
}

} // namespace store
