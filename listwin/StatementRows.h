#pragma once
#include <QString>
#include <QVariantList>
#include <string_view>

struct sqlite3_stmt;
namespace db { class Connection; }

namespace listwin {

// Steps a query's rows straight from the engine, without a recordset's copy
// of every value: an extraction of a year reads tens of thousands of rows.
// The statement is reset when this goes, which ends its read.
class StatementRows {
public:
    StatementRows(db::Connection& c, const QString& sql, const QVariantList& params);
    ~StatementRows();
    StatementRows(const StatementRows&) = delete;
    StatementRows& operator=(const StatementRows&) = delete;

    // Moves to the next row; false after the last. Throws db::DbError.
    bool next();
    sqlite3_stmt* statement() const { return st_; }
    // Column i of a text column as UTF-8 bytes; empty for NULL.
    std::string_view bytes(int i) const;
    QString text(int i) const;

private:
    db::Connection& c_;
    QString sql_;
    sqlite3_stmt* st_;
};

} // namespace listwin
