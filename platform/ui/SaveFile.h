#pragma once
#include <QString>
#include <functional>

class QIODevice;

namespace ui {

// Writes a file the user chose, through a temporary file that replaces the
// old one only once everything is written: a failure leaves the old file as
// it was. write returns false when the device refused a write. Returns why
// it failed, in Japanese, or nothing when the file is in place.
QString saveFileWhole(const QString& path, const std::function<bool(QIODevice&)>& write);

} // namespace ui
