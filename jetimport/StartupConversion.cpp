#include "jetimport/StartupConversion.h"
#include "jetimport/Conversion.h"
#include "platform/ui/MessageBox.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace jetimport {

namespace {

const QString kTitle = QStringLiteral("メッセージ");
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

bool convertAtStartup(QWidget* parent, const QString& ledgerPath) {
    const QString backup = backupName(ledgerPath);
    const QString backupFile = QFileInfo(backup).fileName();
    const ui::Answer answer = ui::MessageBox::show(
        parent,
        QStringLiteral("台帳ファイル「%1」は以前の版（Access 形式）のものです。\n"
                       "新しい形式に変換しますか。\n\n"
                       "元のファイルは「%2」という名前でそのまま残します。")
            .arg(shown(ledgerPath), backupFile),
        ui::Buttons::YesNo, kTitle);
    if (answer != ui::Answer::Yes) {
        ui::MessageBox::notice(parent, QStringLiteral("変換しないため、記帳録を終了します。\n台帳ファイル「%1」はそのままです。")
                                           .arg(shown(ledgerPath)));
        return false;
    }

    try {
        const ImportReport report = convertInPlace(ledgerPath, backup);
        ui::MessageBox::notice(parent, QStringLiteral("台帳を新しい形式に変換しました。\n%1\n\n元のファイルは「%2」として残してあります。")
                                           .arg(report.japanese(kRowsShown), backupFile));
        return true;
    } catch (const ImportError& e) {
        ui::MessageBox::notice(parent, QStringLiteral("変換できませんでした。\n%1\n\n台帳ファイル「%2」は元のままです。記帳録を終了します。")
                                           .arg(e.japanese(), shown(ledgerPath)));
        return false;
    }
}

} // namespace jetimport
