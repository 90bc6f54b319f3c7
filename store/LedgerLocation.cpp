#include "store/LedgerLocation.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace store {

namespace {
const QString kLedgerName = QStringLiteral("data.mdb");
}

void nameProgram() {
    // No organisation name: it would add a folder level under ~/.local/share.
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QStringLiteral("kichoroku"));
}

QString userDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

bool folderIsWritable(const QString& folder) {
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

LedgerPlace chooseLedgerPlace(const QString& given, const QString& programFolder, const FolderProbe& isWritable) {
    if (!given.isEmpty()) return {QFileInfo(given).absoluteFilePath(), LedgerPlace::Source::Option};
    const QString beside = QDir(programFolder).filePath(kLedgerName);
    const QFileInfo besideInfo(beside);
    if (besideInfo.exists() || besideInfo.isSymLink() || isWritable(programFolder))
        return {beside, LedgerPlace::Source::ProgramFolder};
    return {QDir(userDataFolder()).filePath(kLedgerName), LedgerPlace::Source::UserFolder};
}

} // namespace store
