#include "platform/ui/AppSetup.h"
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    app.setQuitOnLastWindowClosed(true);
    QLabel placeholder(QStringLiteral("記帳録 Ver1.20"));
    placeholder.setWindowTitle(QStringLiteral("記帳録 Ver1.20"));
    placeholder.show();
    return app.exec();
}
