/*
 * Keeps an undo and redo history in the ledger's 履歴 table, one row per action holding its label,
 * time, changeset and 取消済 flag. RecordedTransaction records changes to the recorded tables while
 * it is open and passes a non-empty changeset to record at commit. undo and redo apply the next
 * action's changeset, inverted or as it is, and flip its flag in the same transaction.
 */
#include "store/History.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Rows.h"
#include "store/Schema.h"
#include <QDateTime>
#include <QRegularExpression>

namespace store {

namespace history {

namespace {

const QString kCreate = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS 履歴 (ID INTEGER PRIMARY KEY AUTOINCREMENT, 名前 TEXT, 日時 TEXT, 変更 BLOB, "
    "取消済 INTEGER NOT NULL DEFAULT 0)");

bool hasTable(db::Connection& c) {
    db::Rows r(c, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '履歴'"));
    return r.next();
}

// Any column that is part of a primary key counts.
bool purposesKeyed(db::Connection& c) {
    db::Rows r(c, QStringLiteral("SELECT 1 FROM pragma_table_info('用途') WHERE pk > 0"));
    return r.next();
}

// 用途 as older ledgers have it gets an ID as its primary key, so that its
// rows are recorded; every other column and row is carried over as it is.
void keyPurposes(db::Connection& c) {
    // The new table is defined by the old CREATE statement from its first "(" on, so every column
    // and constraint is kept, with ID placed in front. Each row's rowid becomes its ID. Dropping
    // 用途 also drops its indexes, so they are created again.
    QString create;
    {
        db::Rows r(c, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '用途'"));
        if (!r.next()) return;
        create = r.text(0);
    }
    const int open = create.indexOf(QLatin1Char('('));
    if (open < 0) return;
    QStringList columns;
    {
        db::Rows r(c, QStringLiteral("SELECT name FROM pragma_table_info('用途')"));
        while (r.next()) columns << QLatin1Char('"') + r.text(0) + QLatin1Char('"');
    }
    const QString list = columns.join(QLatin1Char(','));
    c.executeScript(QStringLiteral("CREATE TABLE 用途_鍵付き (ID INTEGER PRIMARY KEY AUTOINCREMENT, ") + create.mid(open + 1) +
                    QStringLiteral(";\nINSERT INTO 用途_鍵付き (ID,%1) SELECT rowid,%1 FROM 用途 ORDER BY rowid;\n"
                                   "DROP TABLE 用途;\nALTER TABLE 用途_鍵付き RENAME TO 用途;")
                        .arg(list));
    createIndexes(c);
}

// Undo takes the newest action not yet taken back. Redo takes the oldest action taken back, which
// is the one undone last: with actions 1, 2 and 3, after undoing 3 and then 2, redo picks 2.
std::optional<Action> next(db::Connection& c, bool undone) {
    if (!hasTable(c)) return std::nullopt;
    db::Rows r(c, undone ? QStringLiteral("SELECT ID, 名前 FROM 履歴 WHERE 取消済 = 1 ORDER BY ID LIMIT 1")
                         : QStringLiteral("SELECT ID, 名前 FROM 履歴 WHERE 取消済 = 0 ORDER BY ID DESC LIMIT 1"));
    if (!r.next()) return std::nullopt;
    return Action{r.integer(0), r.text(1)};
}

// The next action is read again inside the transaction, so an ID the caller saw earlier that is no
// longer next gives Moved. On Moved or Conflict the function returns before commit. Undo marks the
// row 1 and redo marks it 0.
Outcome apply(db::Connection& c, qlonglong id, bool undo) {
    db::Transaction t(c);
    const std::optional<Action> expected = next(c, !undo);
    if (!expected || expected->id != id) return Outcome::Moved;
    QByteArray changes;
    {
        db::Rows r(c, QStringLiteral("SELECT 変更 FROM 履歴 WHERE ID = ?"), {id});
        if (r.next()) {
            const std::string_view b = r.bytes(0);
            changes = QByteArray(b.data(), qsizetype(b.size()));
        }
    }
    if (db::applyChanges(c, changes, undo) == db::ApplyOutcome::Conflict) return Outcome::Conflict;
    c.execute(QStringLiteral("UPDATE 履歴 SET 取消済 = ? WHERE ID = ?"), {undo ? 1 : 0, id});
    t.commit();
    return Outcome::Done;
}

} // namespace

const QStringList& recordedTables() {
    static const QStringList tables = {QStringLiteral("データ"), QStringLiteral("用途"), QStringLiteral("タブ"),
                                       QStringLiteral("カテゴリ"), QStringLiteral("ツール"), QStringLiteral("予算"),
                                       QStringLiteral("固定費"), QStringLiteral("固定費記帳"), QStringLiteral("取込明細")};
    return tables;
}

// Returns at once, without a transaction, when both the table and the key are already there.
void ensure(db::Connection& c) {
    if (hasTable(c) && purposesKeyed(c)) return;
    db::Transaction t(c);
    c.execute(kCreate);
    if (!purposesKeyed(c)) keyPurposes(c);
    t.commit();
}

void clear(db::Connection& c) {
    if (hasTable(c)) c.execute(QStringLiteral("DELETE FROM 履歴"));
}

std::optional<Action> nextUndo(db::Connection& c) { return next(c, false); }
std::optional<Action> nextRedo(db::Connection& c) { return next(c, true); }

Outcome undo(db::Connection& c, qlonglong id) { return apply(c, id, true); }
Outcome redo(db::Connection& c, qlonglong id) { return apply(c, id, false); }

// The trim numbers actions from newest to oldest with a running total of their bytes. It deletes
// every ID up to the newest action that is past kMaxActions or, other than the newest itself, past
// kMaxBytes. Example: the newest three hold 10, 7 and 1 MiB; the second brings the total to 17
// MiB, so it and every older action go.
void record(db::Connection& c, const QString& label, const QByteArray& changeset) {
    c.execute(kCreate);
    c.execute(QStringLiteral("DELETE FROM 履歴 WHERE 取消済 = 1"));
    // A byte array is bound as text of its bytes; the cast keeps them as they are.
    c.execute(QStringLiteral("INSERT INTO 履歴 (名前, 日時, 変更) VALUES (?, ?, CAST(? AS BLOB))"),
              {label, QDateTime::currentDateTime().toString(Qt::ISODate), changeset});
    // Beyond the newest kMaxActions, or once the newer ones fill kMaxBytes.
    c.execute(QStringLiteral(
                  "DELETE FROM 履歴 WHERE ID <= (SELECT max(ID) FROM (SELECT ID, row_number() OVER w AS n, "
                  "sum(length(変更)) OVER w AS bytes FROM 履歴 WINDOW w AS (ORDER BY ID DESC)) "
                  "WHERE n > ?1 OR (n > 1 AND bytes > ?2))"),
              {kMaxActions, kMaxBytes});
}

QString dateLabel(const QString& date) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{8}$"));
    if (!digits.match(date).hasMatch()) return date;
    return date.left(4) + QLatin1Char('/') + date.mid(4, 2) + QLatin1Char('/') + date.mid(6, 2);
}

} // namespace history

// A "%1" in the label is replaced by the total count of changed データ rows.
RecordedTransaction::RecordedTransaction(db::Connection& c, const QString& label)
    : RecordedTransaction(c, Label([label](const db::ChangeCount& n) {
          return label.contains(QStringLiteral("%1")) ? label.arg(n.total()) : label;
      })) {}

RecordedTransaction::RecordedTransaction(db::Connection& c, Label label)
    : c_(c), label_(std::move(label)), tx_(c),
      recorder_(std::make_unique<db::ChangeRecorder>(c, history::recordedTables())) {}

RecordedTransaction::~RecordedTransaction() = default;

// The changeset is taken and the recorder ended before 履歴 is written. An empty changeset commits
// without adding an action.
void RecordedTransaction::commit() {
    const QByteArray changes = recorder_->changeset();
    recorder_.reset();
    if (!changes.isEmpty()) history::record(c_, label_(db::countChanges(changes, QStringLiteral("データ"))), changes);
    tx_.commit();
}

} // namespace store
