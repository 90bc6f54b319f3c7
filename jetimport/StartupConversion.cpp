#include "jetimport/StartupConversion.h"
#include "jetimport/Importer.h"
#include <QDir>
#include <QFile>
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

Conversion convertLedger(const QString& ledgerPath, const QString& backupPath) {
    const QString backupFile = QFileInfo(backupPath).fileName();
    QFile original(ledgerPath);
    if (!original.rename(backupPath)) {
        return {false, QStringLiteral("台帳ファイル「%1」の名前を変えられなかったため、変換できませんでした（%2）。\n"
                                      "ファイルはそのままです。記帳録を終了します。")
                           .arg(shown(ledgerPath), original.errorString())};
    }

    try {
        const ImportReport report = importLedger(backupPath, ledgerPath);
        return {true, QStringLiteral("台帳を新しい形式に変換しました。\n%1\n\n元のファイルは「%2」として残してあります。")
                          .arg(report.japanese(kRowsShown), backupFile)};
    } catch (const ImportError& e) {
        // The import wrote nothing at ledgerPath, so the original can go back.
        QFile moved(backupPath);
        if (!moved.rename(ledgerPath)) {
            return {false, QStringLiteral("変換できませんでした。\n%1\n\n元のファイルを「%2」に戻せませんでした（%3）。"
                                          "元のファイルは「%4」にあります。記帳録を終了します。")
                               .arg(e.japanese(), shown(ledgerPath), moved.errorString(), shown(backupPath))};
        }
        return {false, QStringLiteral("変換できませんでした。\n%1\n\n台帳ファイル「%2」は元のままです。記帳録を終了します。")
                           .arg(e.japanese(), shown(ledgerPath))};
    }
}

} // namespace jetimport
