/*
 * Encodes an image as PNG into the device ui::saveFileWhole opens, returning that function's
 * failure text.
 */
#include "charts/PngOutput.h"
#include "platform/ui/SaveFile.h"
#include <QImage>
#include <QIODevice>

namespace charts {

QString savePng(const QImage& image, const QString& path) {
    return ui::saveFileWhole(path, [&image](QIODevice& out) { return image.save(&out, "PNG"); });
}

} // namespace charts
