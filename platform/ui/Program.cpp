#include "platform/ui/Program.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace ui {

namespace {
QString g_ledger;
bool g_ended = false;
} // namespace

QString Program::folder() { return QFileInfo(ledgerPath()).absolutePath(); }

void Program::setFolder(const QString& dir) { g_ledger = QDir(dir).filePath(QStringLiteral("data.mdb")); }

QString Program::ledgerPath() {
    return g_ledger.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data.mdb"))
                              : g_ledger;
}

void Program::setLedgerPath(const QString& path) { g_ledger = path; }

void Program::end() {
    g_ended = true;
    QCoreApplication::exit(0);
}

bool Program::ended() { return g_ended; }
void Program::resetEnded() {
    // An end before the application's loop runs leaves it quitting, and every
    // later event loop would return at once: a turn of its own loop clears that.
    if (g_ended && QCoreApplication::instance()) {
        QTimer::singleShot(0, QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    g_ended = false;
}

} // namespace ui
