#include "platform/ui/SaveFile.h"
#include <QFileInfo>
#include <QSaveFile>

namespace ui {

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
        // The system's words would only say the same again.
        return QStringLiteral("ファイルが読み取り専用です。");
    else
        why = QStringLiteral("ファイルを作成できません（書き込みが許可されていない可能性があります）。");
    return why + detail(file);
}

} // namespace

QString saveFileWhole(const QString& path, const std::function<bool(QIODevice&)>& write) {
    // A parent that is a plain file is refused here: QSaveFile would report
    // only a generic failure.
    const QFileInfo dir(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!dir.exists() || !dir.isDir() || !file.open(QIODevice::WriteOnly)) return openFailure(path, file);
    // flush() is checked here because commit() passes over a short final
    // write (a full disk) and would put the truncated file in place.
    if (!write(file) || !file.flush()) {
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

} // namespace ui
