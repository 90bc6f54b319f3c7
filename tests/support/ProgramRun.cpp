/*
 * Starts a program, waits up to a minute, and collects its exit code and its output decoded as
 * UTF-8.
 */
#include "tests/support/ProgramRun.h"
#include <QProcess>

ProgramRun runProgram(const QString& path, const QStringList& args) {
    QProcess p;
    p.start(path, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
