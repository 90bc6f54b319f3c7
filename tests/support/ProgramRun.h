#pragma once
#include <QString>
#include <QStringList>

// What a program run from the command line came to: its exit code (-1 when
// it did not end normally) and what it wrote.
struct ProgramRun {
    int status;
    QString out;
    QString err;
};

// Runs the program at path with args, as a user would, and waits for it.
ProgramRun runProgram(const QString& path, const QStringList& args);
