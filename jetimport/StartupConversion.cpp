#include "jetimport/StartupConversion.h"
#include "jetimport/Conversion.h"
#include <QDir>
#include <QFileInfo>

namespace jetimport {

namespace {

// A message box is no place for a thousand rows; the command lists them all.
constexpr int kRowsShown = 20;

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

} // namespace

QString backupName(const QString& ledgerPath) {
    const QString first = ledgerPath + QStringLiteral(".jet");
    QString name = first;
    for (int n = 1; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = first + QLatin1Char('.') + QString::number(n);
    return name;
}

store::Result<QString> convertLedger(const QString& ledgerPath, const QString& backupPath) {
    try {
        const ImportReport report = convertInPlace(ledgerPath, backupPath);
        return QStringLiteral("台帳を新しい形式に変換しました。\n%1\n\n元のファイルは「%2」として残してあります。")
            .arg(report.japanese(kRowsShown), QFileInfo(backupPath).fileName());
    } catch (const ImportError& e) {
        // Nothing has moved: the original is still at ledgerPath.
        return store::refusal(QStringLiteral("変換できませんでした。\n%1\n\n台帳ファイル「%2」は元のままです。記帳録を終了します。")
                                  .arg(e.japanese(), shown(ledgerPath)));
    }
}

} // namespace jetimport
