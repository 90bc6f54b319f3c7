/*
 * Chooses where the ledger file lives, and names the program so that the user's data folder
 * resolves to its own folder.
 */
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

bool insideSystemPrefix(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // A folder that does not exist yet has no canonical path, so its cleaned absolute path is
    // compared. For example, /usr/local/bin matches /usr, but /usrx does not.
    const QString path = canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
    for (const QString& prefix : {QStringLiteral("/usr"), QStringLiteral("/opt")})
        if (path == prefix || path.startsWith(prefix + QLatin1Char('/'))) return true;
    return false;
}

LedgerPlace chooseLedgerPlace(const QString& given, const QString& programFolder, const FolderProbe& isWritable) {
    // A path given on the command line is made absolute against the current directory and is used
    // without any further test.
    if (!given.isEmpty()) return {QFileInfo(given).absoluteFilePath(), LedgerPlace::Source::Option};
    const QString beside = QDir(programFolder).filePath(kLedgerName);
    const QFileInfo besideInfo(beside);
    // An installed program's folder holds programs only, whoever runs it
    // (root could write there).
    if (insideSystemPrefix(programFolder)) return {QDir(userDataFolder()).filePath(kLedgerName), LedgerPlace::Source::UserFolder};
    // isSymLink also catches a link whose target is missing, which exists() reports as absent, so
    // such a file beside the program still keeps the ledger there.
    if (besideInfo.exists() || besideInfo.isSymLink() || isWritable(programFolder))
        return {beside, LedgerPlace::Source::ProgramFolder};
    return {QDir(userDataFolder()).filePath(kLedgerName), LedgerPlace::Source::UserFolder};
}

} // namespace store
