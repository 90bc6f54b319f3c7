#pragma once
#include <QByteArray>
#include <QStringList>

struct sqlite3_session;

namespace db {

class Connection;

// What a changeset does to one table, counted per kind of change.
struct ChangeCount {
    int inserted = 0;
    int updated = 0;
    int deleted = 0;
    int total() const { return inserted + updated + deleted; }
};

// Records every change made on a connection to the named tables while it
// lives, through the engine's session extension, and hands them over as a
// changeset: the rows' values before and after, keyed by primary key.
// Tables without a primary key are not recorded by the engine. Changes made
// by triggers to the named tables are recorded too; tables left out (kept
// sums, indexes of our own) are not, so applying a changeset lets the
// triggers bring them along instead of writing them twice.
class ChangeRecorder {
public:
    // Throws DbError.
    ChangeRecorder(Connection& c, const QStringList& tables);
    ~ChangeRecorder();
    ChangeRecorder(const ChangeRecorder&) = delete;
    ChangeRecorder& operator=(const ChangeRecorder&) = delete;

    // Everything recorded so far; empty when nothing changed. Throws DbError.
    QByteArray changeset() const;

private:
    Connection& c_;
    sqlite3_session* session_ = nullptr;
};

// How many rows of table a changeset changes. Throws DbError for a
// changeset the engine cannot read.
ChangeCount countChanges(const QByteArray& changeset, const QString& table);

enum class ApplyOutcome { Applied, Conflict };

// Applies a changeset, or its inverse (undoing it), inside the caller's
// transaction. When a row is not as the changeset expects (changed or removed
// since, or a key already taken), nothing of it is applied and Conflict is
// returned. Throws DbError when the engine fails; nothing is applied then.
ApplyOutcome applyChanges(Connection& c, const QByteArray& changeset, bool inverse);

} // namespace db
