// The session extension is compiled into the engine but declared only with these.
#define SQLITE_ENABLE_SESSION
#define SQLITE_ENABLE_PREUPDATE_HOOK
#include "platform/db/Changes.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include <sqlite3.h>

namespace db {

namespace {

// Builds the message from the engine's generic text for rc, followed by the name of the session
// call that failed.
[[noreturn]] void failWith(int rc, const char* what) {
    throw DbError(rc, QString::fromUtf8(sqlite3_errstr(rc)) + QStringLiteral(" (%1)").arg(QString::fromUtf8(what)));
}

// Owns a buffer that the engine allocated. The destructor frees it on every way out, including
// when failWith throws after the buffer was filled.
struct Buffer {
    void* data = nullptr;
    int size = 0;
    ~Buffer() { sqlite3_free(data); }
};

} // namespace

// A constructor that throws never runs the destructor, so a failed attach deletes the session
// itself before throwing.
ChangeRecorder::ChangeRecorder(Connection& c, const QStringList& tables) : c_(c) {
    int rc = sqlite3session_create(c_.db_, "main", &session_);
    if (rc != SQLITE_OK) failWith(rc, "sqlite3session_create");
    for (const QString& t : tables) {
        // The temporary from toUtf8() lives until the end of this full expression, so the pointer
        // stays valid for the call.
        rc = sqlite3session_attach(session_, t.toUtf8().constData());
        if (rc != SQLITE_OK) {
            sqlite3session_delete(session_);
            failWith(rc, "sqlite3session_attach");
        }
    }
}

ChangeRecorder::~ChangeRecorder() { sqlite3session_delete(session_); }

// The engine's bytes are copied into the QByteArray before Buffer frees them on return. With
// nothing recorded the size is 0 and the result is empty.
QByteArray ChangeRecorder::changeset() const {
    Buffer b;
    const int rc = sqlite3session_changeset(session_, &b.size, &b.data);
    if (rc != SQLITE_OK) failWith(rc, "sqlite3session_changeset");
    return QByteArray(static_cast<const char*>(b.data), b.size);
}

ChangeCount countChanges(const QByteArray& changeset, const QString& table) {
    ChangeCount n;
    // An empty changeset is counted as zero of each kind without asking the engine.
    if (changeset.isEmpty()) return n;
    sqlite3_changeset_iter* it = nullptr;
    int rc = sqlite3changeset_start(&it, int(changeset.size()), const_cast<char*>(changeset.constData()));
    if (rc != SQLITE_OK) failWith(rc, "sqlite3changeset_start");
    const QByteArray wanted = table.toUtf8();
    while ((rc = sqlite3changeset_next(it)) == SQLITE_ROW) {
        const char* name = nullptr;
        int columns = 0, op = 0, indirect = 0;
        sqlite3changeset_op(it, &name, &columns, &op, &indirect);
        // Compares bytes exactly against the UTF-8 table name, so rows of every other table are
        // skipped.
        if (wanted != name) continue;
        if (op == SQLITE_INSERT) ++n.inserted;
        else if (op == SQLITE_UPDATE) ++n.updated;
        else if (op == SQLITE_DELETE) ++n.deleted;
    }
    // Finalizing comes before both checks, so the iterator is freed even when the loop ended on an
    // error. A failure of next is reported ahead of one from finalize.
    const int end = sqlite3changeset_finalize(it);
    if (rc != SQLITE_DONE) failWith(rc, "sqlite3changeset_next");
    if (end != SQLITE_OK) failWith(end, "sqlite3changeset_finalize");
    return n;
}

// With inverse set, the inverted changeset is built in a buffer owned here and applied instead of
// the one given.
ApplyOutcome applyChanges(Connection& c, const QByteArray& changeset, bool inverse) {
    Buffer inverted;
    const void* data = changeset.constData();
    int size = int(changeset.size());
    if (inverse) {
        const int rc = sqlite3changeset_invert(size, changeset.constData(), &inverted.size, &inverted.data);
        if (rc != SQLITE_OK) failWith(rc, "sqlite3changeset_invert");
        data = inverted.data;
        size = inverted.size;
    }
    // State filled in by the conflict handler. The handler is a captureless lambda passed as a
    // function pointer, so the connection handle travels in here.
    struct Outcome {
        sqlite3* db;
        bool conflict = false;
        int failure = SQLITE_OK;
        QString message;
    } out{c.db_};
    // Any row that is not as expected stops the whole apply: a changeset is
    // taken back or done again whole, never in part. A write the engine
    // refuses (a constraint, a trigger's RAISE) is a failure, not a conflict.
    auto onConflict = [](void* self, int kind, sqlite3_changeset_iter*) -> int {
        // Constraint and foreign-key kinds record the engine's current code and message as a
        // failure. Every other kind only marks a conflict.
        auto* o = static_cast<Outcome*>(self);
        if (kind == SQLITE_CHANGESET_CONSTRAINT || kind == SQLITE_CHANGESET_FOREIGN_KEY) {
            o->failure = sqlite3_extended_errcode(o->db);
            // Keeps the failure from ever reading as OK, so the throw after the apply still
            // happens. For example, an extended code of 0 becomes SQLITE_CONSTRAINT.
            if ((o->failure & 0xff) == SQLITE_OK) o->failure = SQLITE_CONSTRAINT;
            o->message = QString::fromUtf8(sqlite3_errmsg(o->db));
        } else {
            o->conflict = true;
        }
        // Aborting makes the engine undo whatever this apply had already written.
        return SQLITE_CHANGESET_ABORT;
    };
    // No table filter is given, so every table named in the changeset is applied.
    const int rc = sqlite3changeset_apply(c.db_, size, const_cast<void*>(data), nullptr, onConflict, &out);
    // Precedence is a refused write first, then a conflict, then any other error from the apply.
    if (out.failure != SQLITE_OK) throw DbError(out.failure, out.message, QStringLiteral("(changeset)"));
    if (out.conflict) return ApplyOutcome::Conflict;
    if (rc != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(c.db_);
        // When the connection holds an error, fail() throws with its code and message; otherwise
        // the apply's own return code is reported.
        if ((code & 0xff) != SQLITE_OK) c.fail(QStringLiteral("(changeset)"));
        failWith(rc, "sqlite3changeset_apply");
    }
    return ApplyOutcome::Applied;
}

} // namespace db
