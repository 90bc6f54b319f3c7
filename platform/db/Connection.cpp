/*
 * Opens a ledger file through SQLite and runs SQL on it with QVariant values bound as parameters.
 * Prepared statements are cached by their SQL text. A cached statement is marked held while a Rows
 * cursor uses it and freed again by release(). When a statement is asked for while its cached copy
 * is held, prepare() makes a separate statement that the caller finalizes. execute() and query()
 * both go through Rows, and engine failures become DbError through fail() and failureCode().
 */
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/EngineCode.h"
#include "platform/db/Rows.h"
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <sqlite3.h>

namespace db {

namespace {

// Parameters bind by position, starting at 1. A null or invalid value binds NULL, Bool binds 0 or
// 1, and the integer types bind as 64-bit. Double binds as a double, and any other type binds as
// the UTF-8 text of toString().
void bindAll(sqlite3_stmt* st, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int n = i + 1;
        if (v.isNull() || !v.isValid()) {
            sqlite3_bind_null(st, n);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
            sqlite3_bind_int(st, n, v.toBool() ? 1 : 0);
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            sqlite3_bind_int64(st, n, v.toLongLong());
            break;
        case QMetaType::QByteArray: {
            // Already UTF-8: bound as text without a round trip through QString.
            const QByteArray utf8 = v.toByteArray();
            // SQLITE_TRANSIENT makes the engine copy the text, since utf8 is destroyed at the end
            // of this case.
            sqlite3_bind_text(st, n, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Double:
            sqlite3_bind_double(st, n, v.toDouble());
            break;
        default: {
            const QByteArray utf8 = v.toString().toUtf8();
            sqlite3_bind_text(st, n, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        }
    }
}

} // namespace

namespace {

// A file whose header asks for write-ahead logging but has no log beside it:
// its content is the file alone, and a plain read-only open would create
// the log and its index beside it.
bool walMarkedWithoutLog(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(20);
    // Bytes 18 and 19 of the header are the write and read format versions, where 2 means
    // write-ahead logging. A file shorter than 20 bytes counts as not marked.
    return head.size() == 20 && (head[18] == 2 || head[19] == 2) && !QFileInfo::exists(path + QStringLiteral("-wal"));
}

} // namespace

// Create skips the existence check so a new file can be made.
std::shared_ptr<Connection> Connection::open(const QString& path, Mode mode) {
    if (mode != Mode::Create && !QFileInfo(path).isFile())
        throw DbError(SQLITE_CANTOPEN, QStringLiteral("file not found"));
    sqlite3* raw = nullptr;
    // One thread uses the connection: no per-call locking.
    int flags = SQLITE_OPEN_NOMUTEX;
    QByteArray name = path.toUtf8();
    if (mode == Mode::ReadOnly) {
        // The URI form is what lets mode=ro and immutable=1 be passed. immutable makes the engine
        // read the file without locks or side files.
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        url.setQuery(walMarkedWithoutLog(path) ? QStringLiteral("mode=ro&immutable=1") : QStringLiteral("mode=ro"));
        name = url.toEncoded();
    } else {
        flags |= SQLITE_OPEN_READWRITE | (mode == Mode::Create ? SQLITE_OPEN_CREATE : 0);
    }
    const int rc = sqlite3_open_v2(name.constData(), &raw, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A null handle means the engine could not allocate one. sqlite3_close accepts null, so it
        // can be called either way.
        const QString msg = raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("out of memory");
        sqlite3_close(raw);
        throw DbError(rc, msg);
    }
    // Ownership passes to the shared_ptr before further setup, so a throw from executeScript still
    // closes the handle.
    std::shared_ptr<Connection> c(new Connection(raw, path));
    // Extended codes are what let DbError tell subcodes such as SQLITE_READONLY_ROLLBACK apart.
    // Its other checks mask down to the primary code.
    sqlite3_extended_result_codes(raw, 1);
    // A second running copy waits for the lock instead of failing at once.
    sqlite3_busy_timeout(raw, 5000);
    if (mode == Mode::ReadOnly) return c;
    // Rollback journal: a closed ledger is always one self-contained file.
    c->executeScript(QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF"));
    return c;
}

Connection::Connection(sqlite3* db, const QString& path) : db_(db), path_(path) {}

Connection::~Connection() {
    // Cached statements are finalized before the close. close_v2 puts off closing while any owned
    // statement is still unfinalized.
    for (sqlite3_stmt* st : std::as_const(cache_)) sqlite3_finalize(st);
    sqlite3_close_v2(db_);
}

void Connection::fail(const QString& sql) const {
    throw DbError(failureCode(db_), QString::fromUtf8(sqlite3_errmsg(db_)), sql);
}

// A held cached statement is never handed out twice. For example, running the same SQL again
// inside a loop over its rows gets a fresh, uncached statement with *owned set.
sqlite3_stmt* Connection::prepare(const QString& sql, const QVariantList& params, bool* owned) {
    *owned = false;
    sqlite3_stmt* st = cache_.value(sql, nullptr);
    if (st && held_.contains(st)) {
        *owned = true;
        st = nullptr;
    }
    if (!st) {
        const QByteArray utf8 = sql.toUtf8();
        // The persistent hint is given only to statements that stay in the cache.
        const unsigned flags = *owned ? 0 : SQLITE_PREPARE_PERSISTENT;
        if (sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), flags, &st, nullptr) != SQLITE_OK)
            fail(sql);
        // SQL that is empty or only comments prepares without error but yields no statement.
        if (!st) throw DbError(SQLITE_MISUSE, QStringLiteral("empty statement"), sql);
        if (!*owned) cache_.insert(sql, st);
    } else {
        // A reused statement is reset and cleared so no earlier step or binding carries over.
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    // On a count mismatch an owned statement is finalized, since the caller never receives it. A
    // cached one stays cached and is not marked held.
    if (sqlite3_bind_parameter_count(st) != params.size()) {
        if (*owned) sqlite3_finalize(st);
        throw DbError(SQLITE_RANGE, QStringLiteral("wrong number of parameters"), sql);
    }
    bindAll(st, params);
    if (!*owned) held_.insert(st);
    return st;
}

// The reset ends the statement's run and any read it holds open. Removing it from held_ lets the
// next prepare() reuse it.
void Connection::release(sqlite3_stmt* st) {
    sqlite3_reset(st);
    held_.remove(st);
}

// The inner scope destroys Rows, releasing its statement, before the count is read.
// sqlite3_changes reports the most recently completed insert, update or delete on the connection.
int Connection::execute(const QString& sql, const QVariantList& params) {
    {
        Rows rows(*this, sql, params);
        while (rows.next()) {}
    }
    return sqlite3_changes(db_);
}

// Cells are stored row-major, so row r, column i sits at r * cols + i, the layout Recordset reads.
Recordset Connection::query(const QString& sql, const QVariantList& params) {
    Rows rows(*this, sql, params);
    const int cols = rows.columnCount();
    std::vector<QVariant> cells;
    while (rows.next())
        for (int i = 0; i < cols; ++i) cells.push_back(rows.value(i));
    return Recordset(cols, std::move(cells));
}

void Connection::executeScript(const QString& sql) {
    char* err = nullptr;
    // sqlite3_exec runs the statements in order and stops at the first that fails; the statements
    // before it stay done.
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "error");
        sqlite3_free(err);
        throw DbError(failureCode(db_), msg, sql);
    }
}

// The engine returns -1 when there is no database of that name, so only 1 counts as read-only.
bool Connection::readOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

void Connection::interrupt() { sqlite3_interrupt(db_); }

qint64 Connection::totalChanges() const { return sqlite3_total_changes64(db_); }

qint64 Connection::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

void Connection::setStatementObserver(StatementObserver observer) {
    observer_ = std::move(observer);
    if (!observer_) {
        sqlite3_trace_v2(db_, 0, nullptr, nullptr);
        return;
    }
    // The connection itself is the trace context, so the observer is reached through self.
    auto tell = [](unsigned, void* self, void* stmt, void* text) -> int {
        const char* sql = static_cast<const char*>(text);
        // Statements run from inside triggers come as comments.
        if (sql && sql[0] == '-') return 0;
        // The expanded text shows the bound values. When the engine cannot expand the statement,
        // the plain SQL text is passed on instead.
        char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
        static_cast<Connection*>(self)->observer_(QString::fromUtf8(expanded ? expanded : sql));
        sqlite3_free(expanded);
        return 0;
    };
    sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, tell, this);
}

} // namespace db
