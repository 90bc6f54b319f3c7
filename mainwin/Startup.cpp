#include "mainwin/Startup.h"
#include "jetimport/StartupConversion.h"
#include "platform/db/DbError.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Program.h"
#include "store/Ledger.h"
#include "store/Module1.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <QWidget>

namespace startup {

namespace {

void cannotUse(const QString& path, const QString& reason) {
    ui::MessageBox::notice(nullptr, QStringLiteral("台帳ファイルを使用できないため終了します。\n%1\n%2")
                                        .arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

bool openLedgerAtStartup() {
    const QString path = ui::Program::ledgerPath();
    try {
        if (store::fileKind(path) == store::FileKind::Missing) {
            const ui::Answer answer = ui::MessageBox::show(
                nullptr,
                QStringLiteral("台帳ファイルがありません。\n%1\nここに新しい台帳を作成しますか。")
                    .arg(QDir::toNativeSeparators(path)),
                ui::Buttons::YesNo, QStringLiteral("メッセージ"));
            if (answer != ui::Answer::Yes) return false;
            // The user's data folder does not exist before the first ledger.
            if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
                cannotUse(path, QStringLiteral("フォルダーを作成できません。"));
                return false;
            }
            Module1::setDb(store::createLedger(path));
            return true;
        }
        // An old Access ledger is converted first, or the program ends.
        if (store::fileKind(path) == store::FileKind::Jet && !jetimport::convertAtStartup(nullptr, path))
            return false;
        Module1::setDb(store::openLedger(path));
        return true;
    } catch (const store::LedgerError& e) {
        cannotUse(path, e.reason());
    } catch (const db::DbError& e) {
        cannotUse(path, e.message());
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
