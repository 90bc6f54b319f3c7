#include "store/Ledger.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "store/Schema.h"
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace store {

LedgerError::LedgerError(const QString& reason) : std::runtime_error(reason.toStdString()), reason_(reason) {}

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
            throw LedgerError(QStringLiteral("テーブル「%1」がありません。").arg(t.name));
        QSet<QString> have;
        for (db::Recordset r = cols; !r.eof(); r.moveNext()) have.insert(r.text(0));
        for (const QString& col : t.columns)
            if (!have.contains(col))
                throw LedgerError(QStringLiteral("テーブル「%1」に列「%2」がありません。").arg(t.name, col));
    }
    if (c.query(QStringLiteral("SELECT 1 FROM 個人情報 LIMIT 1")).eof())
        throw LedgerError(QStringLiteral("テーブル「個人情報」に行がありません。"));
}

} // namespace

void checkLedger(db::Connection& c) { checkTables(c); }

std::shared_ptr<db::Connection> openLedger(const QString& path) {
    switch (fileKind(path)) {
    case FileKind::Missing:
        throw LedgerError(QStringLiteral("ファイルがありません。"));
    case FileKind::Jet:
        throw LedgerError(QStringLiteral("旧形式（Access）の台帳です。変換が必要です。"));
    case FileKind::Other:
        throw LedgerError(QStringLiteral("記帳録の台帳ファイルではありません。"));
    case FileKind::Ledger:
        break;
    }
    try {
        auto c = db::Connection::open(path, db::Connection::Mode::Existing);
        checkTables(*c);
        createIndexes(*c);
        return c;
    } catch (const db::DbError& e) {
        throw LedgerError(QStringLiteral("開けませんでした（%1）。").arg(e.message()));
    }
}

std::shared_ptr<db::Connection> createEmptyLedger(const QString& path) {
    if (QFileInfo::exists(path)) throw LedgerError(QStringLiteral("ファイルが既にあります。"));
    auto c = db::Connection::open(path, db::Connection::Mode::Create);
    db::Transaction tx(*c);
    createTables(*c);
    createIndexes(*c);
    tx.commit();
    return c;
}

std::shared_ptr<db::Connection> createLedger(const QString& path) {
    auto c = createEmptyLedger(path);
    db::Transaction tx(*c);
    writeFirstContent(*c);
    tx.commit();
    return c;
}

} // namespace store
