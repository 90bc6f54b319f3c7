#include "jetimport/reader/JetText.h"
#include "store/Cp932.h"

namespace jet {

QString decodeJet4Text(const unsigned char* p, int n) {
    QString out;
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        // Compressed: in a compressed run each byte is a code unit with a zero
        // high byte; a 00 byte switches between compressed and plain runs.
        out.reserve(n);
        bool compressed = true;
        int i = 2;
        while (i < n) {
            if (p[i] == 0) {
                compressed = !compressed;
                ++i;
            } else if (compressed) {
                out.append(QChar(char16_t(p[i])));
                ++i;
            } else if (i + 1 < n) {
                out.append(QChar(char16_t(p[i] | (p[i + 1] << 8))));
                i += 2;
            } else {
                break; // an odd byte left over carries no character
            }
        }
        return out;
    }
    out.resize(n / 2);
    QChar* d = out.data();
    for (int i = 0; i + 1 < n; i += 2) *d++ = QChar(char16_t(p[i] | (p[i + 1] << 8)));
    return out;
}

QString decodeJet3Text(const unsigned char* p, int n) {
    return store::fromCp932(QByteArray(reinterpret_cast<const char*>(p), n));
}

} // namespace jet
