#include "store/Ledger.h"
#include "platform/db/FileLimits.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/FileHeader.h"
#include "platform/db/Transaction.h"
#include "store/EntrySearch.h"
#include "store/FileSync.h"
#include "store/History.h"
#include "store/Schema.h"
#include "store/Summary.h"
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QSet>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>

namespace store {

LedgerError::LedgerError(const QString& reason, Kind kind)
    : std::runtime_error(reason.toStdString()), reason_(reason), kind_(kind) {}

QStringList sideFiles(const QString& path) {
    return {path + QStringLiteral("-journal"), path + QStringLiteral("-wal"), path + QStringLiteral("-shm")};
}

Result<void> placeLedgerFile(const QString& from, const QString& to) {
    for (const QString& side : sideFiles(to)) QFile::remove(side);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) return fileFailure(errno);
    syncFolder(QFileInfo(to).absolutePath());
    return {};
}

FileKind fileKind(const QString& path) {
    QFile f(path);
    if (!QFileInfo(path).exists()) return FileKind::Missing;
    if (!f.open(QIODevice::ReadOnly)) return FileKind::Other;
    const QByteArray head = f.read(32);
    if (head.startsWith(QByteArray("SQLite format 3\0", 16))) return FileKind::Ledger;
    if (head.mid(4, 15) == "Standard Jet DB" || head.mid(4, 15) == "Standard ACE DB") return FileKind::Jet;
    return FileKind::Other;
}

namespace {

void checkTables(db::Connection& c) {
    for (const TableDef& t : ledgerTables()) {
        const db::Recordset cols = c.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {t.name});
        if (cols.recordCount() == 0)
            throw LedgerError(QStringLiteral("テーブル「%1」がありません。").arg(t.name), LedgerError::Kind::Content);
        QSet<QString> have;
        for (db::Recordset r = cols; !r.eof(); r.moveNext()) have.insert(r.text(0));
        for (const QString& col : t.columns)
            if (!have.contains(col))
                throw LedgerError(QStringLiteral("テーブル「%1」に列「%2」がありません。").arg(t.name, col),
                                  LedgerError::Kind::Content);
    }
    if (c.query(QStringLiteral("SELECT 1 FROM 個人情報 LIMIT 1")).eof())
        throw LedgerError(QStringLiteral("テーブル「個人情報」に行がありません。"), LedgerError::Kind::Content);
}

} // namespace

void checkLedger(db::Connection& c) { checkTables(c); }

std::shared_ptr<db::Connection> openLedger(const QString& path, const summary::Progress& progress) {
    switch (fileKind(path)) {
    case FileKind::Missing:
        throw LedgerError(QStringLiteral("ファイルがありません。"));
    case FileKind::Jet:
        throw LedgerError(QStringLiteral("旧形式（Access）の台帳です。変換が必要です。"));
    case FileKind::Other:
        throw LedgerError(QStringLiteral("記帳録の台帳ファイルではありません。"), LedgerError::Kind::Content);
    case FileKind::Ledger:
        break;
    }
    // Judged from its bytes before the engine touches it: the engine reads
    // past some faults and would write its own header over them.
    const auto judgeHeader = [&path] {
        if (const auto fault = db::headerFault(path))
            throw LedgerError(QStringLiteral("台帳のファイルが壊れています（%1）。").arg(*fault), LedgerError::Kind::Content);
    };
    judgeHeader();
    try {
        // Judged on a read-only connection first: a file that is refused is
        // not written to, not even by the journal-mode pragma.
        try {
            checkTables(*db::Connection::open(path, db::Connection::Mode::ReadOnly));
        } catch (const db::DbError& e) {
            // A write cut short (a crash, a power cut) left its journal: a
            // read-only connection cannot roll it back. The first read on a
            // writing connection does, and the file is then judged again.
            if (!e.isUnfinishedWrite()) throw;
            db::Connection::open(path, db::Connection::Mode::Existing)->query(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            judgeHeader();
            checkTables(*db::Connection::open(path, db::Connection::Mode::ReadOnly));
        }
        auto c = db::Connection::open(path, db::Connection::Mode::Existing);
        try {
            createIndexes(*c);
            createPlanTables(*c);
            // Once the file is accepted: a ledger written without the summary gets it.
            summary::ensure(*c, progress);
            history::ensure(*c);
            EntrySearch::buildIndex(*c, progress);
        } catch (const db::DbError& e) {
            // A read-only ledger is read without what it lacks, only slower.
            if (!e.isReadOnly()) throw;
        }
        return c;
    } catch (const db::DbError& e) {
        throw LedgerError(QStringLiteral("開けませんでした。%1").arg(e.reason()),
                          e.isDamage() ? LedgerError::Kind::Content : LedgerError::Kind::Access);
    }
}

std::shared_ptr<db::Connection> createEmptyLedger(const QString& path) {
    if (QFileInfo::exists(path)) throw LedgerError(QStringLiteral("ファイルが既にあります。"));
    auto c = db::Connection::open(path, db::Connection::Mode::Create);
    db::Transaction tx(*c);
    createTables(*c);
    createIndexes(*c);
    summary::create(*c);
    tx.commit();
    history::ensure(*c);
    EntrySearch::buildIndex(*c);
    return c;
}

std::shared_ptr<db::Connection> createLedger(const QString& path, const std::function<void(db::Connection&)>& content) {
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) throw LedgerError(QStringLiteral("ファイルが既にあります。"));
    const QFileInfo target(path);
    // The ledger is built under a hidden name in the same folder and takes
    // its name only when complete: a failure leaves no half-made ledger.
    QString tmp;
    {
        QTemporaryFile probe(target.absoluteDir().filePath(QStringLiteral(".%1.new-XXXXXX").arg(target.fileName())));
        if (!probe.open())
            throw LedgerError(QStringLiteral("フォルダ「%1」に新しい台帳を作れません（%2）。")
                                  .arg(QDir::toNativeSeparators(target.absolutePath()), probe.errorString()));
        tmp = probe.fileName();
    } // removed here; the engine creates the file afresh
    const auto removeTmp = [&] {
        QFile::remove(tmp);
        QFile::remove(tmp + QStringLiteral("-journal"));
    };
    try {
        {
            auto c = db::Connection::open(tmp, db::Connection::Mode::Create);
            db::Transaction tx(*c);
            createTables(*c);
            createIndexes(*c);
            content(*c);
            tx.commit();
        } // closed: the commit was synced to disk
        const int synced = syncFile(tmp);
        const Result<void> placed = synced ? Result<void>(fileFailure(synced)) : placeLedgerFile(tmp, path);
        if (!placed) {
            removeTmp();
            throw LedgerError(QStringLiteral("新しい台帳を置けませんでした。") + placed.reason());
        }
    } catch (const db::DbError& e) {
        removeTmp();
        throw LedgerError(QStringLiteral("新しい台帳を作れませんでした。%1").arg(e.reason()));
    } catch (...) {
        removeTmp();
        throw;
    }
    return openLedger(path);
}

std::shared_ptr<db::Connection> createLedger(const QString& path) { return createLedger(path, writeFirstContent); }

void failWritesBeyondSizeLimit() { db::failWritesBeyondSizeLimit(); }

} // namespace store
