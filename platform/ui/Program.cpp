#include "platform/ui/Program.h"
#include <QCoreApplication>
#include <QDir>

namespace ui {

namespace {
QString g_folder;
bool g_ended = false;
} // namespace

QString Program::folder() {
    return g_folder.isEmpty() ? QCoreApplication::applicationDirPath() : g_folder;
}

void Program::setFolder(const QString& dir) { g_folder = dir; }

QString Program::ledgerPath() { return QDir(folder()).filePath(QStringLiteral("data.mdb")); }

void Program::end() {
    g_ended = true;
    QCoreApplication::exit(0);
}

bool Program::ended() { return g_ended; }
void Program::resetEnded() { g_ended = false; }

} // namespace ui
