#include "mainwin/Startup.h"
#include "jetimport/StartupConversion.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Program.h"
#include "mainwin/Backups.h"
#include "store/Backups.h"
#include "store/Ledger.h"
#include "store/Result.h"
#include "store/Session.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>

namespace startup {

namespace {

const QString kTitle = QStringLiteral("メッセージ");

// A ledger whose content cannot be used: the newest sound copy, if any, is
// offered in its place before the program ends. True when it was restored.
bool offerCopyInstead(store::Session& ledger, const QString& path, const QString& reason) {
    const std::optional<store::BackupCopy> copy = store::newestGoodCopy(path);
    if (!copy) return false;
    return mainwin::offerRestore(ledger, nullptr,
                                 QStringLiteral("台帳ファイルを使用できません。\n%1\n%2").arg(QDir::toNativeSeparators(path), reason),
                                 copy);
}

void cannotUse(const QString& path, const QString& reason) {
    ui::MessageBox::notice(nullptr, QStringLiteral("台帳ファイルを使用できないため終了します。\n%1\n%2")
                                        .arg(QDir::toNativeSeparators(path), reason));
}

// Opens the ledger; a ledger without the kept totals gets them, and when that
// takes more than a moment a progress dialog says what is happening.
std::shared_ptr<db::Connection> openWithProgress(const QString& path) {
    std::unique_ptr<QProgressDialog> dialog;
    auto progress = [&dialog](qint64 done, qint64 total) {
        if (!dialog) {
            dialog = std::make_unique<QProgressDialog>(QStringLiteral("台帳の集計を作成しています。しばらくお待ちください。"),
                                                       QString(), 0, 1000);
            dialog->setWindowTitle(QStringLiteral("記帳録"));
            dialog->setWindowModality(Qt::ApplicationModal);
            dialog->setMinimumDuration(400);
            dialog->setAutoClose(true);
            dialog->setValue(0);
        }
        dialog->setValue(total > 0 ? int(done * 1000 / total) : 1000);
    };
    return store::openLedger(path, progress);
}

// Puts the ledger at path, created or converted first when need be, in the
// session; false when the user declined. Throws LedgerError, and the
// engine's errors for the caller's attempt.
bool openOrCreate(store::Session& ledger, const QString& path) {
    if (store::fileKind(path) == store::FileKind::Missing) {
        const ui::Answer answer = ui::MessageBox::show(
            nullptr,
            QStringLiteral("台帳ファイルがありません。\n%1\nここに新しい台帳を作成しますか。")
                .arg(QDir::toNativeSeparators(path)),
            ui::Buttons::YesNo, kTitle);
        if (answer != ui::Answer::Yes) return false;
        // The user's data folder does not exist before the first ledger.
        if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
            cannotUse(path, QStringLiteral("フォルダーを作成できません。"));
            return false;
        }
        ledger.replace(store::createLedger(path));
        return true;
    }
    // An old Access ledger is converted first, or the program ends.
    if (store::fileKind(path) == store::FileKind::Jet && !convertOldLedger(path))
        return false;
    try {
        ledger.replace(openWithProgress(path));
    } catch (const store::LedgerError& e) {
        if (!e.aboutContent() || !offerCopyInstead(ledger, path, e.reason())) throw;
        ledger.replace(openWithProgress(path));
    }
    return true;
}

} // namespace

bool requireCp932(bool available) {
    if (!available)
        ui::MessageBox::notice(nullptr, QStringLiteral("このシステムでは、CSV ファイルの文字コード（シフト JIS、CP932）に変換できないため、"
                                                       "記帳録を終了します。\n"
                                                       "システムの文字コード変換（iconv）に CP932 を加えてから、もう一度起動してください。"));
    return available;
}

bool convertOldLedger(const QString& ledgerPath) {
    const QString backup = jetimport::backupName(ledgerPath);
    const ui::Answer answer = ui::MessageBox::show(
        nullptr,
        // The path stands on a line of its own, so no sentence wraps inside a word.
        QStringLiteral("次の台帳ファイルは以前の版（Access形式）のものです。\n"
                       "%1\n\n"
                       "新しい形式に変換しますか。\n"
                       "元のファイルは「%2」という名前でそのまま残します。")
            .arg(QDir::toNativeSeparators(ledgerPath), QFileInfo(backup).fileName()),
        ui::Buttons::YesNo, kTitle);
    if (answer != ui::Answer::Yes) {
        ui::MessageBox::notice(nullptr, QStringLiteral("変換しないため、記帳録を終了します。\n次の台帳ファイルはそのままです。\n%1")
                                            .arg(QDir::toNativeSeparators(ledgerPath)));
        return false;
    }
    const store::Result<QString> converted = jetimport::convertLedger(ledgerPath, backup);
    ui::MessageBox::notice(nullptr, converted ? *converted : converted.reason());
    return bool(converted);
}

bool openLedgerAtStartup(store::Session& ledger) {
    const QString path = ui::Program::ledgerPath();
    // What a copy or a restore cut short (kill -9, a power cut) left behind.
    store::removeLeftovers(path);
    try {
        const store::Result<bool> opened = store::attempt([&] { return openOrCreate(ledger, path); });
        if (opened) return *opened;
        cannotUse(path, opened.reason());
    } catch (const store::LedgerError& e) {
        cannotUse(path, e.reason());
    }
    return false;
}

void endWhenNoWindowLeft(QApplication& app) {
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, [] {
        // Checked once the closing handler is over: a reload shows its fresh
        // main window only then.
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible()) return;
            ui::Program::end();
        });
    });
}

} // namespace startup
