#include "listwin/CsvOutput.h"
#include "platform/ui/GridModel.h"
#include "store/Cp932.h"
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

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

// The system's own words, when it gave any.
QString detail(const QFileDevice& file) {
    const QString s = file.errorString();
    if (s.isEmpty() || s == QFile().errorString()) return {};
    return QStringLiteral("（") + s + QStringLiteral("）");
}

QString openFailure(const QString& path, const QSaveFile& file) {
    const QFileInfo info(path);
    const QFileInfo dir(info.absolutePath());
    QString why;
    if (!dir.exists())
        why = QStringLiteral("保存先のフォルダがありません。");
    else if (!dir.isDir())
        why = QStringLiteral("保存先がフォルダではありません。");
    else if (info.isDir())
        why = QStringLiteral("同じ名前のフォルダがあります。");
    else if (info.exists() && !info.isWritable())
        // The system's words would only say the same again.
        return QStringLiteral("ファイルが読み取り専用です。");
    else
        why = QStringLiteral("ファイルを作成できません（書き込みが許可されていない可能性があります）。");
    return why + detail(file);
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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        result.reason = openFailure(path, file);
        return result;
    }
    // flush() is checked here because commit() passes over a short final
    // write (a full disk) and would put the truncated file in place.
    if (!writeCsv(grid, file, &result.replaced) || !file.flush()) {
        result.reason = QStringLiteral("書き込み中にエラーが起きました（ディスクの空きが足りない可能性があります）。")
                        + detail(file);
        file.cancelWriting();
        return result;
    }
    if (!file.commit()) {
        result.reason = QStringLiteral("ファイルを置き換えられませんでした（ディスクの空きが足りないか、ファイルが使用中の可能性があります）。")
                        + detail(file);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace listwin
