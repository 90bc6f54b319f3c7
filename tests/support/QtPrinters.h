#pragma once
// Included into every test source, so a failed comparison of texts prints
// the text rather than its bytes.
#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QVariant& v, std::ostream* os) {
    *os << "QVariant(" << v.typeName() << ": \"" << v.toString().toStdString() << "\")";
}
