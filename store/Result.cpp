/*
 * Turns engine errors into a Failure with a cause, and catches them for attempt.
 */
#include "store/Result.h"
#include "platform/db/DbError.h"
#include <sqlite3.h>

namespace store {

Failure engineFailure(const db::DbError& e) {
    Failure::Cause cause = Failure::Cause::Engine;
    // The specific tests come first. The rest compare the low byte of the code, which is the
    // primary result code inside an extended one.
    if (e.isUnfinishedWrite())
        cause = Failure::Cause::UnfinishedWrite;
    else if (e.isReadOnly())
        cause = Failure::Cause::ReadOnly;
    else if (e.isDamage())
        cause = Failure::Cause::Damage;
    else if ((e.code() & 0xff) == SQLITE_BUSY || (e.code() & 0xff) == SQLITE_LOCKED)
        cause = Failure::Cause::Busy;
    else if ((e.code() & 0xff) == SQLITE_FULL)
        cause = Failure::Cause::DiskFull;
    return {e.reason(), cause};
}

namespace detail {

// Only db::DbError is caught; any other exception passes through.
Result<void> guarded(const std::function<void()>& work) {
    try {
        work();
        return {};
    } catch (const db::DbError& e) {
        return engineFailure(e);
    }
}

} // namespace detail

} // namespace store
