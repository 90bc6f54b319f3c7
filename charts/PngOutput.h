#pragma once
#include <QString>

class QImage;

namespace charts {

// Writes the image as PNG through a temporary file that replaces the old
// file only once everything is written. Returns why it could not, in
// Japanese, or an empty text on success.
QString savePng(const QImage& image, const QString& path);

} // namespace charts
