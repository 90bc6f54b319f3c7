// kichoroku-import OLD.mdb NEW.mdb: brings a Jet (Access) ledger across into
// a new ledger file for scripted use. Never overwrites NEW.
#include "jetimport/Importer.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace {

void print(FILE* out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), out);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        print(stderr, QStringLiteral("usage: kichoroku-import OLD.mdb NEW.mdb\n"
                                     "Imports the Jet (Access) ledger OLD.mdb into a new ledger file NEW.mdb.\n"));
        return 2;
    }
    const QString from = args[1], to = args[2];
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        print(stderr, QStringLiteral("kichoroku-import: %1 already exists; it is never overwritten\n").arg(to));
        return 1;
    }
    try {
        const jetimport::ImportReport report = jetimport::importLedger(from, to);
        print(stdout, QStringLiteral("imported %1 into %2\n").arg(from, to) + report.plain());
        return 0;
    } catch (const jetimport::ImportError& e) {
        print(stderr, QStringLiteral("kichoroku-import: %1\n").arg(e.plain()));
        return 1;
    }
}
