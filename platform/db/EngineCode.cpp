/*
 * Reads the connection's extended error code, reporting an I/O error caused by EFBIG as
 * SQLITE_FULL.
 */
#include "platform/db/EngineCode.h"
#include <cerrno>
#include <sqlite3.h>

namespace db {

int failureCode(sqlite3* db) {
    const int code = sqlite3_extended_errcode(db);
    if ((code & 0xff) == SQLITE_IOERR && sqlite3_system_errno(db) == EFBIG) return SQLITE_FULL;
    return code;
}

} // namespace db
