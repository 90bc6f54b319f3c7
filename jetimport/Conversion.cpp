#include "jetimport/Conversion.h"
#include "store/FileSync.h"
#include "store/Ledger.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace jetimport {

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

QString reason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Keeps the original under backup without moving it: a second name for the
// same file, or where the file system has none, a copy.
void keepOriginal(const QString& ledgerPath, const QString& backup) {
    const auto refuse = [&backup](int err) {
        return ImportError(QStringLiteral("元のファイルを「%1」として残せなかったため、変換をやめました（%2）。").arg(shown(backup), reason(err)),
                           QStringLiteral("the original could not be kept as %1 (%2)").arg(shown(backup), reason(err)));
    };
    if (::link(QFile::encodeName(ledgerPath).constData(), QFile::encodeName(backup).constData()) != 0) {
        const int err = errno;
        if (err == EEXIST || !QFile::copy(ledgerPath, backup)) throw refuse(err);
        if (const int e = store::syncFile(backup)) {
            QFile::remove(backup);
            throw refuse(e);
        }
    }
    // The second name (or the copy) is on the disk before the first name is
    // given to the new ledger.
    if (const int e = store::syncFolder(QFileInfo(backup).absolutePath())) {
        QFile::remove(backup);
        throw refuse(e);
    }
}

} // namespace

ImportReport convertInPlace(const QString& ledgerPath, const QString& backupPath, const jet::ReadLimits& limits) {
    // The new ledger is made under a free hidden name in the same folder.
    QString converted;
    {
        const QFileInfo target(ledgerPath);
        QTemporaryFile probe(target.absoluteDir().filePath(QStringLiteral(".%1.converted-XXXXXX").arg(target.fileName())));
        if (!probe.open())
            throw ImportError(QStringLiteral("「%1」に書き込めません（%2）。").arg(shown(target.absolutePath()), probe.errorString()),
                              QStringLiteral("cannot write in %1 (%2)").arg(shown(target.absolutePath()), probe.errorString()));
        converted = probe.fileName();
    } // the probe is removed here; the import creates the file afresh
    const ImportReport report = importLedger(ledgerPath, converted, limits);
    try {
        keepOriginal(ledgerPath, backupPath);
    } catch (...) {
        QFile::remove(converted);
        throw;
    }
    // One step replaces the original's name with the new ledger; the
    // original stays whole under its second name. A journal left beside the
    // Jet file is not the Jet file's (it keeps none) and must not be rolled
    // into the new ledger.
    if (const store::Result<void> placed = store::placeLedgerFile(converted, ledgerPath); !placed) {
        QFile::remove(converted);
        QFile::remove(backupPath);
        throw ImportError(QStringLiteral("新しい台帳を「%1」に置けませんでした。%2").arg(shown(ledgerPath), placed.reason()),
                          QStringLiteral("the new ledger could not be moved to %1 (%2)").arg(shown(ledgerPath), placed.reason()));
    }
    return report;
}

} // namespace jetimport
