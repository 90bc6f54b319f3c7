#include "platform/ui/Program.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
void Program::resetEnded() { g_ended = false; }

} // namespace ui
