#pragma once
#include "platform/db/Recordset.h"
#include <QHash>
#include <QString>
#include <QVariantList>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// One open ledger file. Every value reaches SQL as a bound parameter; the
// statement texts themselves come only from the program.
class Connection {
public:
    // ReadOnly reads an existing file without writing anything to it: no
    // pragmas, and no side files for a file marked for write-ahead logging
    // that has none (such a file is then read as it stands).
    enum class Mode { Existing, Create, ReadOnly };

    // Throws DbError when the file cannot be opened (or, with Existing or
    // ReadOnly, is missing).
    static std::shared_ptr<Connection> open(const QString& path, Mode mode = Mode::Existing);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A statement that returns no rows. Returns the number of rows changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // A query; all its rows are read at once.
    Recordset query(const QString& sql, const QVariantList& params = {});
    // Runs several statements separated by ";" without parameters (schema scripts).
    void executeScript(const QString& sql);

    qint64 lastInsertId() const;
    const QString& path() const { return path_; }
    sqlite3* handle() const { return db_; }
    // True when the engine opened the file without write access.
    bool readOnly() const;

    // A prepared statement from the cache, reset and bound; for callers that
    // step rows themselves (the pager of the correction window, benchmarks).
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& params = {});

private:
    Connection(sqlite3* db, const QString& path);
    [[noreturn]] void fail(const QString& sql) const;

    sqlite3* db_;
    QString path_;
    QHash<QString, sqlite3_stmt*> cache_;
};

// Reads column i of a stepped statement as a typed value.
QVariant columnValue(sqlite3_stmt* st, int i);

} // namespace db
