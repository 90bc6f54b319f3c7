#include "platform/db/FileCheck.h"
#include "platform/db/DbError.h"
#include <QStringList>
#include <sqlite3.h>

namespace db {

namespace {

QString check(const QString& path, const char* pragma) {
    sqlite3* h = nullptr;
    // The open can leave a handle behind even when it fails, and the error is then read from that
    // handle.
    int rc = sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    QStringList found;
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(h, pragma, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            found << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // Reaching the last row is success; any other step result is kept as the failure.
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    const QString message = h ? QString::fromUtf8(sqlite3_errmsg(h)) : QStringLiteral("out of memory");
    // The code and message are taken before the close, which discards them. Without a handle, the
    // open's own return code is used.
    const int code = h ? sqlite3_extended_errcode(h) : rc;
    sqlite3_finalize(st);
    sqlite3_close_v2(h);
    if (rc != SQLITE_OK) throw DbError(code, message);
    return found.join(QLatin1Char('\n'));
}

} // namespace

QString quickCheck(const QString& path) { return check(path, "PRAGMA quick_check"); }
QString integrityCheck(const QString& path) { return check(path, "PRAGMA integrity_check"); }

} // namespace db
