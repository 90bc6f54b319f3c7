#pragma once
#include "statements/Columns.h"
#include "statements/Decode.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace statements {

// One transaction as the ledger would keep it.
struct Row {
    int line = 0;           // where it starts in the file
    QString date;           // YYYYMMDD
    QString text;           // as it would be stored
    QString amount;         // spending positive, a refund or money in negative
    bool checked = true;    // registered unless the user unchecks it
    QString category;       // from the file itself (this program's own CSV), else empty
    QString why;            // why it starts unchecked: 入金, 振替, 計算対象外
};

// A record that is not a transaction, and why.
struct Skipped {
    int line = 0;
    QString reason;
};

// How a file's columns were found.
enum class MappingSource { Header, Inferred, Remembered, Chosen };

struct Statement {
    Encoding encoding = Encoding::Utf8;
    QList<Record> records;
    Mapping mapping;
    MappingSource source = MappingSource::Header;
    QString key;            // what a chosen mapping is remembered under
    QList<Row> rows;
    QList<Skipped> skipped;
};

// Looks up a mapping remembered under a layout key (from the ledger).
using MappingLookup = std::function<std::optional<Mapping>(const QString& key)>;

// The records of a file, decoded and split; an error says why not.
std::optional<ReadError> readRecords(const QByteArray& bytes, Statement& out);

// Finds the columns (remembered under one of the file's keys, a header by
// name, or guessed from the content) and reads the rows. An error when no
// column of dates or amounts can be found: the user then picks them.
std::optional<ReadError> findColumns(Statement& s, const MappingLookup& remembered = {});

// Reads the rows with the statement's mapping; records above the header and
// those that are not transactions are skipped with their reason.
void readRows(Statement& s);

// The whole way from bytes to rows.
std::optional<ReadError> readStatement(const QByteArray& bytes, Statement& out,
                                       const MappingLookup& remembered = {});

// A file's bytes, refusing one larger than kMaxFileBytes.
std::optional<ReadError> readFileBytes(const QString& path, QByteArray& out);

// Reads a file from the disk, refusing one larger than kMaxFileBytes.
std::optional<ReadError> readStatementFile(const QString& path, Statement& out,
                                           const MappingLookup& remembered = {});

} // namespace statements

namespace statements {

// The rows as kichoroku-statement prints them: one line per transaction
// (date, text, amount, 1 or 0 for checked, tab-separated), then one per
// skipped record: "#", its line, a tab and the reason.
QString listing(const Statement& s);

} // namespace statements
