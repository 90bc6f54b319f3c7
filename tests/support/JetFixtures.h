#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The path of a Jet file in tests/fixtures/jet.
QString jetFixture(const QString& name);
// The path of a damaged Jet file in tests/fixtures/jet-damaged.
QString damagedFixture(const QString& name);
// The damaged files, each of which once brought the Jet library down.
QStringList damagedFixtures();
// Copies a fixture into dir under newName (writable), returning its path.
QString copyFixture(const QString& name, const QString& dir, const QString& newName);
// Writes bytes to a new file at path.
void writeFile(const QString& path, const QByteArray& bytes);
// SHA-256 of a file's bytes; empty when it cannot be read.
QByteArray fileDigest(const QString& path);
// The names in dir, hidden ones included, sorted.
QStringList filesIn(const QString& dir);
