/*
 * Gives the pooled text of UTF-8 bytes, decoding them only once.
 */
#include "listwin/TextPool.h"

namespace listwin {

const QString& TextPool::text(std::string_view bytes) {
    return text(bytes, [](std::string_view b) { return QString::fromUtf8(b.data(), qsizetype(b.size())); });
}

} // namespace listwin
