#pragma once
#include "platform/db/Recordset.h"
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

enum class ApplyOutcome;

// One open ledger file. Every value reaches SQL as a bound parameter; the
// statement texts themselves come only from the program. Rows are read
// through db::Rows, or whole through query().
class Connection {
public:
    // ReadOnly reads an existing file without writing anything to it: no
    // pragmas, and no side files for a file marked for write-ahead logging
    // that has none (such a file is then read as it stands).
    enum class Mode { Existing, Create, ReadOnly };
    // Told each statement as it starts, with its values written in.
    using StatementObserver = std::function<void(const QString& expandedSql)>;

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
    // Rows changed on this connection since it opened, triggers' included:
    // a reader compares it to learn whether anything was written since.
    qint64 totalChanges() const;
    const QString& path() const { return path_; }
    // True when the engine opened the file without write access.
    bool readOnly() const;
    // Stops the statement running on this connection; the one call that is
    // safe from another thread.
    void interrupt();

    // One observer at a time, told of every statement the program runs (not
    // those a trigger runs); an empty one stops the telling.
    void setStatementObserver(StatementObserver observer);

private:
    friend class Rows;
    friend class Transaction;
    friend class ChangeRecorder;
    friend ApplyOutcome applyChanges(Connection&, const QByteArray&, bool);

    Connection(sqlite3* db, const QString& path);
    // A statement from the cache, reset and bound, and held until release().
    // When the cached one is held by a live cursor (stepped or not), a new
    // one is made and *owned set: the caller finalizes it.
    sqlite3_stmt* prepare(const QString& sql, const QVariantList& params, bool* owned);
    // A cached statement's cursor is gone: the statement is reset and free.
    void release(sqlite3_stmt* st);
    [[noreturn]] void fail(const QString& sql) const;

    sqlite3* db_;
    QString path_;
    QHash<QString, sqlite3_stmt*> cache_;
    // Cached statements a live cursor holds. The engine's "busy" is false
    // before the first step and after the last, so it cannot tell.
    QSet<sqlite3_stmt*> held_;
    StatementObserver observer_;
};

} // namespace db
