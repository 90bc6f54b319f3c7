#pragma once
#include "jetimport/reader/JetValue.h"
#include <QList>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

typedef struct S_MdbTableDef MdbTableDef;

namespace jet {

// A Jet file that cannot be read. what() is a plain English detail.
class Error : public std::runtime_error {
public:
    // NoReader: the helper program that reads Jet files is missing or failed to start.
    enum class Kind { NotJet, Unreadable, NoReader };
    Error(Kind kind, const std::string& detail, const QString& table = {})
        : std::runtime_error(detail), kind_(kind), table_(table) {}
    Kind kind() const { return kind_; }
    // The table being read when it failed; empty when none was.
    const QString& table() const { return table_; }

private:
    Kind kind_;
    QString table_;
};

class Table;

// A Jet 3 or Jet 4 (Access 97 to 2003) file, opened read-only through
// libmdb. The database password in the header is not needed to read it.
class File {
public:
    explicit File(const QString& path); // throws Error
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    int version() const; // 3 or 4 (later Access formats read as 4)
    const QStringList& tables() const { return tables_; }
    bool hasTable(const QString& name) const;
    // Tables share the file's page buffer: read one at a time.
    std::unique_ptr<Table> openTable(const QString& name) const; // throws Error

private:
    struct Handle;
    std::unique_ptr<Handle> h_;
    QStringList tables_;
    qint64 maxRows_ = 0; // more rows than this cannot fit in the file
};

// The rows of one table in stored order, streamed a row at a time.
class Table {
public:
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const QString& name() const { return name_; }
    const QList<Column>& columns() const { return columns_; }
    int columnIndex(const QString& name) const; // -1 when absent
    // The row count the table's definition records (deleted rows excluded).
    qint64 storedRowCount() const;

    // Moves to the next row; false after the last one.
    bool next();
    // Column i of the current row.
    const Value& value(int i) const { return row_[size_t(i)]; }

private:
    friend class File;
    Table(void* mdb, MdbTableDef* def, bool jet3, qint64 maxRows);
    [[noreturn]] void fail(const std::string& what) const;
    Value read(int column, const void* field) const;
    QString readText(int start, int length) const;
    QString readMemo(int start, int length) const;

    void* mdb_;
    MdbTableDef* def_;
    bool jet3_;
    qint64 maxRows_;
    qint64 fetched_ = 0;
    QString name_;
    QList<Column> columns_;
    std::vector<Value> row_;
};

} // namespace jet
