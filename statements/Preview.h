#pragma once
#include "statements/Statement.h"
#include "store/StatementImport.h"

namespace db { class Connection; }

namespace statements {

// A statement row as the import offers it for a tab.
struct PreviewRow {
    Row row;
    QString category;        // from the file when the tab has it, else suggested; may be empty
    store::LineMatch match;
    int occurrence = 0;      // place among identical lines of the statement
    bool checked = true;     // the row's own default, unless already recorded or imported
};

// The rows of a statement against a tab: their categories and their state.
QList<PreviewRow> previewRows(db::Connection& c, const QString& tab, const Statement& s, int days);

// The column mappings remembered in the ledger.
MappingLookup rememberedMappings(db::Connection& c);

// The statement lines of rows, for matching and registering.
QList<store::StatementLine> linesOf(const QList<Row>& rows);

// The state as the user reads it: 記帳済み, 取込済み, or the reason the row
// starts unchecked (入金, 振替, 計算対象外), or 新規.
QString stateText(const PreviewRow& r);

} // namespace statements
