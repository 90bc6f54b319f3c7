#include "listwin/StatementRows.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include <sqlite3.h>

namespace listwin {

StatementRows::StatementRows(db::Connection& c, const QString& sql, const QVariantList& params)
    : c_(c), sql_(sql), st_(c.prepare(sql, params)) {
    // Every column read would take the connection's lock anew; held here
    // once, the reads only count up a lock this thread already owns.
    sqlite3_mutex_enter(sqlite3_db_mutex(c.handle()));
}

StatementRows::~StatementRows() {
    sqlite3_reset(st_);
    sqlite3_mutex_leave(sqlite3_db_mutex(c_.handle()));
}

bool StatementRows::next() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    sqlite3* h = c_.handle();
    throw db::DbError(sqlite3_extended_errcode(h), QString::fromUtf8(sqlite3_errmsg(h)), sql_);
}

std::string_view StatementRows::bytes(int i) const {
    // The blob view of a text column is its UTF-8 (the ledger's encoding) as
    // stored; asking for text would copy it to add a terminating zero.
    const auto* p = static_cast<const char*>(sqlite3_column_blob(st_, i));
    return p ? std::string_view(p, size_t(sqlite3_column_bytes(st_, i))) : std::string_view();
}

QString StatementRows::text(int i) const {
    const std::string_view b = bytes(i);
    return QString::fromUtf8(b.data(), qsizetype(b.size()));
}

} // namespace listwin
