#include "platform/db/OnlineBackup.h"
#include "platform/db/DbError.h"
#include "platform/db/EngineCode.h"
#include <sqlite3.h>
#include <algorithm>
#include <chrono>
#include <thread>

namespace db {

namespace {

// A handle closed however the copy ends.
struct Handle {
    sqlite3* db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

void openHandle(Handle& h, const QString& path, int flags) {
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &h.db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(rc, h.db ? QString::fromUtf8(sqlite3_errmsg(h.db)) : QStringLiteral("out of memory"));
    sqlite3_extended_result_codes(h.db, 1);
}

void pause(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

bool onlineBackup(const QString& source, const QString& target, const BackupPace& pace,
                  const BackupProgress& progress) {
    Handle src;
    Handle dst;
    openHandle(src, source, SQLITE_OPEN_READONLY);
    openHandle(dst, target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // The copy is checked and synced as a whole afterwards: no journal of its own.
    sqlite3_exec(dst.db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);

    sqlite3_backup* b = sqlite3_backup_init(dst.db, "main", src.db, "main");
    if (!b) throw DbError(sqlite3_extended_errcode(dst.db), QString::fromUtf8(sqlite3_errmsg(dst.db)));
    int rc;
    bool stopped = false;
    // How long the source may stay locked before the copy gives up: a
    // commit takes milliseconds, another program may hold it for good.
    constexpr int kBusyLimitMs = 30000;
    int busyMs = 0;
    for (;;) {
        rc = sqlite3_backup_step(b, pace.pagesPerStep);
        if (rc == SQLITE_DONE) break;
        const bool busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        if (rc != SQLITE_OK && !busy) break;
        if (progress && !progress(sqlite3_backup_remaining(b), sqlite3_backup_pagecount(b))) {
            stopped = true;
            break;
        }
        if (rc == SQLITE_OK) {
            busyMs = 0;
            pause(pace.pauseMs);
            continue;
        }
        // The program is committing: try again shortly.
        const int wait = std::max(pace.pauseMs, 1);
        if ((busyMs += wait) > kBusyLimitMs) break;
        pause(wait);
    }
    sqlite3_backup_finish(b);
    if (stopped) return false;
    if (rc != SQLITE_DONE) {
        // A write of the copy beyond the file-size limit reads as a full disk.
        if ((rc & 0xff) == SQLITE_IOERR && failureCode(dst.db) == SQLITE_FULL) rc = SQLITE_FULL;
        throw DbError(rc, QString::fromUtf8(sqlite3_errstr(rc)));
    }
    return true;
}

} // namespace db
