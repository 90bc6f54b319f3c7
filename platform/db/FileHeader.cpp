#include "platform/db/FileHeader.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace db {

namespace {

const QByteArray kMagic("SQLite format 3\0", 16);
// The first bytes of a rollback journal's header; a journal that is not
// hot (finished, or zeroed) does not start with them.
const QByteArray kJournalMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);

quint32 be32(const QByteArray& b, int at) { return qFromBigEndian<quint32>(b.constData() + at); }

} // namespace

bool hasHotJournal(const QString& path) {
    QFile j(path + QStringLiteral("-journal"));
    return j.open(QIODevice::ReadOnly) && j.read(8) == kJournalMagic;
}

namespace {

std::optional<QString> lookAtHeader(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("the file cannot be read: %1").arg(f.errorString());
    const qint64 length = f.size();
    const QByteArray h = f.read(100);
    if (h.size() < 100) return QStringLiteral("the file is %1 bytes long, shorter than a database header").arg(length);
    if (!h.startsWith(kMagic)) return QStringLiteral("the file does not start as a database");
    const quint32 raw = qFromBigEndian<quint16>(h.constData() + 16);
    const quint32 pageSize = raw == 1 ? 65536 : raw;
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return QStringLiteral("page size %1 is not a power of two from 512 to 65536").arg(raw);
    for (int at : {18, 19})
        if (h[at] != 1 && h[at] != 2) return QStringLiteral("format version byte %1 is %2").arg(at).arg(int(quint8(h[at])));
    if (h[20] != 0) return QStringLiteral("%1 bytes reserved at the end of each page").arg(int(quint8(h[20])));
    if (h[21] != 64 || h[22] != 32 || h[23] != 32)
        return QStringLiteral("payload fractions %1/%2/%3 instead of 64/32/32")
            .arg(int(quint8(h[21])))
            .arg(int(quint8(h[22])))
            .arg(int(quint8(h[23])));
    // An unfinished write or a log holds pages the file may lack: the size is
    // judged once the journal is rolled back or the log taken in.
    if (hasHotJournal(path) || QFileInfo::exists(path + QStringLiteral("-wal"))) return std::nullopt;
    const quint32 pages = be32(h, 28);
    if (be32(h, 24) != be32(h, 92))
        return QStringLiteral("change counter %1 differs from its copy %2").arg(be32(h, 24)).arg(be32(h, 92));
    if (pages == 0 || qint64(pages) * pageSize != length)
        return QStringLiteral("%1 pages of %2 bytes in the header, but the file is %3 bytes long").arg(pages).arg(pageSize).arg(length);
    return std::nullopt;
}

} // namespace

std::optional<QString> headerFault(const QString& path) {
    std::optional<QString> fault = lookAtHeader(path);
    if (!fault) return fault;
    // Another program's commit may have been half-way through the header and
    // the file's length: looked at again while a read lock keeps writers out.
    // A file the engine cannot even read that far keeps the first finding.
    try {
        auto c = Connection::open(path, Connection::Mode::ReadOnly);
        c->executeScript(QStringLiteral("BEGIN; SELECT count(*) FROM sqlite_master;"));
        fault = lookAtHeader(path);
        c->executeScript(QStringLiteral("COMMIT;"));
    } catch (const DbError&) {
    }
    return fault;
}

} // namespace db
