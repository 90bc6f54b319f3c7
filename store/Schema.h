#pragma once
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace store {

// The tables of a ledger, their columns in stored order.
struct TableDef {
    QString name;
    QStringList columns;
};
const QList<TableDef>& ledgerTables();

// Creates the tables (not the work table) in an empty database.
void createTables(db::Connection& c);
// The tables of budgets and fixed costs, made when missing: ledgers written
// before them gain them at their next opening.
void createPlanTables(db::Connection& c);
// The indexes the hot queries use; safe to run on any ledger.
void createIndexes(db::Connection& c);
// The ten window parameters and the sign-in row: no password, flag "000".
void writeStartingState(db::Connection& c);
// A new household's first content: one tab with common categories and a
// total row, the ten window parameters, no password.
void writeFirstContent(db::Connection& c);

} // namespace store
