#include "app/CommandLine.h"
#include "mainwin/LedgerWatch.h"
#include "mainwin/Backups.h"
#include "mainwin/MainWindow.h"
#include "mainwin/Startup.h"
#include "platform/ui/AppSetup.h"
#include "platform/ui/Program.h"
#include "store/Cp932.h"
#include "store/Ledger.h"
#include "store/LedgerLocation.h"
#include "store/Session.h"
#include <QApplication>

int main(int argc, char** argv) {
    store::failWritesBeyondSizeLimit();
    store::nameProgram();
    const cli::Request request = cli::read(argc, argv);
    if (request.exitCode) return *request.exitCode;
    // The open ledger of this run, handed to every window; it outlives them.
    store::Session ledger;
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kichoroku.Kichoroku"));
    ui::Program::setLedgerPath(request.ledgerPath);
    if (!startup::requireCp932(store::cp932Available())) return 1;
    if (!startup::openLedgerAtStartup(ledger)) return 0;
    startup::endWhenNoWindowLeft(app);
    MainWindow::open(ledger);
    if (ui::Program::ended()) return 0;
    // After the window shows, without delaying it: the file is checked and,
    // when sound, the day's first copy is taken.
    mainwin::LedgerWatch* watch = mainwin::LedgerWatch::start(ledger, ui::Program::ledgerPath());
    QObject::connect(watch, &mainwin::LedgerWatch::finished, [](bool damaged) {
        if (!damaged) mainwin::startDailyBackup();
    });
    return app.exec();
}
