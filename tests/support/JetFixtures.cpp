/*
 * Builds paths into the fixture folders, whose root is the KICHOROKU_FIXTURES macro set at build
 * time. Copies a fixture so it can be written, and reads and writes whole files for the tests that
 * compare them.
 */
#include "tests/support/JetFixtures.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

QString jetFixture(const QString& name) { return QStringLiteral(KICHOROKU_FIXTURES "/jet/") + name; }

QString damagedFixture(const QString& name) { return QStringLiteral(KICHOROKU_FIXTURES "/jet-damaged/") + name; }

QStringList damagedFixtures() {
    return {"crash_opening.mdb", "crash_reading_rows.mdb", "runaway_memory.mdb", "endless_catalogue.mdb"};
}

QString copyFixture(const QString& name, const QString& dir, const QString& newName) {
    const QString to = QDir(dir).filePath(newName);
    // QFile::copy does not overwrite, so a newName already present in dir keeps its old content.
    QFile::copy(jetFixture(name), to);
    // The copy is made owner read-write even when the fixture itself is read-only.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    return to;
}

QByteArray fileDigest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // An ASSERT in a void function only returns from it. The caller's test goes on, but it is
    // marked failed.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}
