#include "mainwin/MainWindow.h"
#include "mainwin/Startup.h"
#include "platform/ui/AppSetup.h"
#include "platform/ui/Program.h"
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    if (!startup::openLedgerAtStartup()) return 0;
    startup::endWhenNoWindowLeft(app);
    MainWindow::open();
    if (ui::Program::ended()) return 0;
    return app.exec();
}
