#include "platform/db/Transaction.h"
#include "platform/db/Connection.h"
#include <sqlite3.h>

namespace db {

Transaction::Transaction(Connection& c) : c_(c) {
    // IMMEDIATE takes the write lock up front, so a second copy of the
    // program waits here rather than failing half-way.
    c_.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction() {
    if (open_ && !sqlite3_get_autocommit(c_.db_))
        sqlite3_exec(c_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    c_.executeScript(QStringLiteral("COMMIT"));
    open_ = false;
}

} // namespace db
