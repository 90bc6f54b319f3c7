#include "charts/PngOutput.h"
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

namespace charts {

namespace {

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
        why = QStringLiteral("ファイルが読み取り専用です。");
    else
        why = QStringLiteral("ファイルを作成できません（書き込みが許可されていない可能性があります）。");
    return why + detail(file);
}

} // namespace

QString savePng(const QImage& image, const QString& path) {
    // A parent that is a plain file is refused here: QSaveFile would report
    // only a generic failure.
    const QFileInfo dir(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!dir.exists() || !dir.isDir() || !file.open(QIODevice::WriteOnly)) return openFailure(path, file);
    if (!image.save(&file, "PNG") || !file.flush()) {
        const QString why = QStringLiteral("書き込み中にエラーが起きました（ディスクの空きが足りない可能性があります）。")
                            + detail(file);
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return QStringLiteral("ファイルを置き換えられませんでした（ディスクの空きが足りないか、ファイルが使用中の可能性があります）。")
               + detail(file);
    return {};
}

} // namespace charts
