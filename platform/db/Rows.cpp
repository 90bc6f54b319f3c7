/*
 * Reads a query's rows in place from an SQLite statement that Connection::prepare hands out,
 * setting owned_ when the statement is one of its own rather than the cached one. next() steps the
 * statement, and the column accessors read whichever row the last step that returned true left
 * current. The destructor ends the statement in the way owned_ chooses.
 */
#include "platform/db/Rows.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include <sqlite3.h>

namespace db {

Rows::Rows(Connection& c, const QString& sql, const QVariantList& params)
    : c_(c), sql_(sql), st_(c.prepare(sql, params, &owned_)) {}

Rows::~Rows() {
    // An owned statement is finalized here; the connection's cached one is given back through
    // release instead.
    if (owned_)
        sqlite3_finalize(st_);
    else
        c_.release(st_);
}

bool Rows::next() {
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any code other than a row or the end goes to the connection's fail, together with the SQL
    // text.
    c_.fail(sql_);
}

int Rows::columnCount() const { return sqlite3_column_count(st_); }

bool Rows::isNull(int i) const { return sqlite3_column_type(st_, i) == SQLITE_NULL; }

bool Rows::isInteger(int i) const { return sqlite3_column_type(st_, i) == SQLITE_INTEGER; }

qint64 Rows::integer(int i) const { return sqlite3_column_int64(st_, i); }

std::string_view Rows::bytes(int i) const {
    // The blob view of a text column is its UTF-8 (the ledger's encoding) as
    // stored; asking for text would copy it to add a terminating zero.
    const auto* p = static_cast<const char*>(sqlite3_column_blob(st_, i));
    // The engine gives a null pointer for a NULL column, which becomes an empty view. The length
    // is taken after the pointer, so it measures the same form of the value.
    return p ? std::string_view(p, size_t(sqlite3_column_bytes(st_, i))) : std::string_view();
}

QString Rows::text(int i) const {
    const std::string_view b = bytes(i);
    return QString::fromUtf8(b.data(), qsizetype(b.size()));
}

QVariant Rows::value(int i) const {
    switch (sqlite3_column_type(st_, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st_, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st_, i));
    default:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                          sqlite3_column_bytes(st_, i)));
    }
}

} // namespace db
