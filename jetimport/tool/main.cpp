// kichoroku-import OLD.mdb NEW.mdb: brings a Jet (Access) ledger across into
// a new ledger file for scripted use. Never overwrites NEW.
#include "jetimport/Importer.h"
#include "platform/db/FileLimits.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace {

void print(FILE* out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), out);
}

// A failure in Japanese, then the same in English for scripts and logs.
void fail(const QString& japanese, const QString& plain) {
    print(stderr, QStringLiteral("kichoroku-import: %1\nkichoroku-import: %2\n").arg(japanese, plain));
}

} // namespace

int main(int argc, char** argv) {
    db::failWritesBeyondSizeLimit();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        print(stderr, QStringLiteral("使い方: kichoroku-import 旧台帳.mdb 新台帳.mdb\n"
                                     "Access（Jet）形式の台帳「旧台帳.mdb」を新しい台帳ファイル「新台帳.mdb」に変換します。\n"
                                     "usage: kichoroku-import OLD.mdb NEW.mdb\n"
                                     "Imports the Jet (Access) ledger OLD.mdb into a new ledger file NEW.mdb.\n"));
        return 2;
    }
    const QString from = args[1], to = args[2];
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        fail(QStringLiteral("「%1」が既にあります。上書きはしません。").arg(to),
             QStringLiteral("%1 already exists; it is never overwritten").arg(to));
        return 1;
    }
    try {
        const jetimport::ImportReport report = jetimport::importLedger(from, to);
        print(stdout, QStringLiteral("imported %1 into %2\n").arg(from, to) + report.plain());
        return 0;
    } catch (const jetimport::ImportError& e) {
        fail(e.japanese(), e.plain());
        return 1;
    }
}
