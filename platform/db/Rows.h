#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <string_view>

struct sqlite3_stmt;

namespace db {

class Connection;

// A query's rows read one at a time straight from the engine, without a copy
// of every value: a year's extraction reads tens of thousands of rows. The
// statement comes prepared from the connection's cache and is reset when the
// Rows goes, which ends its read. The column accessors read the current row
// (after next() returned true).
class Rows {
public:
    // Throws DbError when the statement does not prepare or the number of
    // values does not match its "?" places.
    Rows(Connection& c, const QString& sql, const QVariantList& params = {});
    ~Rows();
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;

    // Moves to the next row; false after the last. Throws DbError.
    bool next();

    int columnCount() const;
    bool isNull(int i) const;
    // True when the stored value is a whole number (not a fraction or a text).
    bool isInteger(int i) const;
    qint64 integer(int i) const;
    // A text column as its stored UTF-8 bytes, valid until the next move; empty for NULL.
    std::string_view bytes(int i) const;
    // The engine's text of the column (a number in its own spelling).
    QString text(int i) const;
    // The typed value: a null QVariant for NULL, qlonglong, double or QString.
    QVariant value(int i) const;

private:
    // A statement of its own, when the cached one was still being read.
    // Declared before st_: preparing st_ sets it, and a later initialiser
    // would clear it again (the statement would then never be finalized).
    bool owned_ = false;
    Connection& c_;
    QString sql_;
    sqlite3_stmt* st_;
};

} // namespace db
