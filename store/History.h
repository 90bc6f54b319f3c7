#pragma once
#include "platform/db/Changes.h"
#include "platform/db/Transaction.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace db { class Connection; }

// The ledger's history of actions, kept in the file (table 履歴) so that an
// action can be taken back and done again after a restart.
//
// How a write becomes an action that can be taken back: a store function
// that writes in one transaction replaces
//     db::Transaction t(c);                      ... t.commit();
// by
//     store::RecordedTransaction t(c, label);    ... t.commit();
// Nothing else changes. Every change it makes to the tables in
// kRecordedTables is kept as one changeset (the engine's session extension)
// under label, which the user is asked about: "「label」を元に戻しますか。".
// A "%1" in the label becomes the number of entries (rows of データ) the
// action changed. A transaction that changes nothing leaves no action.
namespace store {

namespace history {

// The tables whose rows are taken back and done again. The kept sums and
// the search index are left out on purpose: their triggers follow the
// entries when a changeset is applied. A new table of records joins here
// (it needs a primary key: the engine records no table without one).
const QStringList& recordedTables();

// Actions kept: the newest this many, and only as many of them as fit in
// kMaxBytes together (the newest is always kept).
constexpr int kMaxActions = 100;
constexpr qint64 kMaxBytes = 16 * 1024 * 1024;

struct Action {
    qlonglong id = 0;
    QString label;
};

// The history table, and a primary key for 用途 where an older ledger lacks
// one, in one transaction; nothing when both are there. Throws db::DbError.
void ensure(db::Connection& c);
// Forgets every action (a restored ledger starts a new history). Throws db::DbError.
void clear(db::Connection& c);

// The action that undo takes back (the latest not taken back) and the one
// redo does again (the latest taken back); nothing when there is none or
// the ledger has no history.
std::optional<Action> nextUndo(db::Connection& c);
std::optional<Action> nextRedo(db::Connection& c);

enum class Outcome {
    Done,
    // A record is not as the action left it (changed since by something
    // that kept no history): nothing was changed.
    Conflict,
    // The action is no longer the next one (another copy of the program
    // recorded or took back one meanwhile): nothing was changed.
    Moved,
};

// Takes back (undo) or does again (redo) the action id, which must still be
// the next one, in one transaction with its mark in the history: records,
// kept sums and search index all end as before the action (after it, for
// redo), or nothing changes. Throws db::DbError, with nothing changed.
Outcome undo(db::Connection& c, qlonglong id);
Outcome redo(db::Connection& c, qlonglong id);

// Keeps an action: drops the actions taken back (they can no longer be
// done again), adds it, and trims the history. Inside the caller's transaction.
void record(db::Connection& c, const QString& label, const QByteArray& changeset);

// "20261213" -> "2026/12/13"; any other text as it is.
QString dateLabel(const QString& date);

} // namespace history

// A transaction whose changes to the records become one action of the
// history at commit (see above). Rolls back unless commit() was reached.
class RecordedTransaction {
public:
    // Told how many entries the action changed; returns the label.
    using Label = std::function<QString(const db::ChangeCount& entries)>;

    // Throws db::DbError.
    RecordedTransaction(db::Connection& c, const QString& label);
    RecordedTransaction(db::Connection& c, Label label);
    ~RecordedTransaction();
    RecordedTransaction(const RecordedTransaction&) = delete;
    RecordedTransaction& operator=(const RecordedTransaction&) = delete;

    void commit();

private:
    db::Connection& c_;
    Label label_;
    // Declared in this order: the recorder ends before the transaction does.
    db::Transaction tx_;
    std::unique_ptr<db::ChangeRecorder> recorder_;
};

} // namespace store
