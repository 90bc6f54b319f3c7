#include "listwin/CsvOutput.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/SaveFile.h"
#include "store/Cp932.h"
#include <QIODevice>

namespace listwin {

namespace {

// Text is encoded in blocks of whole lines, so one conversion serves many cells.
constexpr qsizetype kBlock = 32 * 1024;

bool flush(const QString& text, QIODevice& out, int* replaced) {
    int n = 0;
    const QByteArray bytes = store::toCp932(text, &n);
    if (replaced) *replaced += n;
    return out.write(bytes) == bytes.size();
}

} // namespace

bool writeCsv(const ui::GridModel& grid, QIODevice& out, int* replaced) {
    if (replaced) *replaced = 0;
    const int rows = grid.rowCount();
    const int cols = grid.columnCount();
    QString block;
    qsizetype used = 0;
    for (int r = 0; r < rows; ++r) {
        qsizetype need = used + cols + 2;
        for (int c = 0; c < cols; ++c) need += grid.text(r, c).size();
        if (block.size() < need) block.resize(qMax(need, kBlock + kBlock / 4));
        // Each cell without its commas (as commadel gives it), then ",".
        char16_t* o = reinterpret_cast<char16_t*>(block.data()) + used;
        for (int c = 0; c < cols; ++c) {
            for (QChar ch : grid.text(r, c))
                if (ch != QLatin1Char(',')) *o++ = ch.unicode();
            *o++ = u',';
        }
        *o++ = u'\r';
        *o++ = u'\n';
        used = o - reinterpret_cast<char16_t*>(block.data());
        if (used >= kBlock) {
            if (!flush(block.first(used), out, replaced)) return false;
            used = 0;
        }
    }
    return used == 0 || flush(block.first(used), out, replaced);
}

CsvSaveResult saveCsv(const ui::GridModel& grid, const QString& path) {
    CsvSaveResult result;
    result.reason = ui::saveFileWhole(path, [&](QIODevice& out) { return writeCsv(grid, out, &result.replaced); });
    result.ok = result.reason.isEmpty();
    return result;
}

} // namespace listwin
