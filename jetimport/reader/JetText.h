#pragma once
#include <QString>

namespace jet {

// Jet 4 text as stored: UTF-16LE, or the compressed form that starts with
// FF FE. Decoding the bytes ourselves keeps characters beyond the basic
// plane (surrogate pairs), which a UCS-2 conversion would lose.
QString decodeJet4Text(const unsigned char* bytes, int length);

// Jet 3 text: the bytes of the Japanese Windows code page 932.
QString decodeJet3Text(const unsigned char* bytes, int length);

} // namespace jet
