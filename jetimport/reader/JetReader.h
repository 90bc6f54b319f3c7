#pragma once
#include "jetimport/reader/HelperChild.h"
#include "jetimport/reader/JetFile.h"
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace jet {

// How far the reading helper may go before it is stopped.
struct ReadLimits {
    int quietMs = 10000;                     // longest wait for the next piece of the file
    int cpuSeconds = 600;                    // processor time in all
    qint64 memoryBytes = 512LL * 1024 * 1024; // address space
};

// A table's shape as the file records it.
struct TableInfo {
    QString name;
    QList<Column> columns;
    qint64 storedRowCount = 0; // deleted rows excluded
    int columnIndex(const QString& column) const; // -1 when absent
};

// A Jet file read by the helper kichoroku-jetread, in a child process with
// the limits above, so that a damaged file that crashes, hangs or exhausts
// the Jet library ends the child only and comes here as an Error. The file is
// opened read-only; the reader writes nothing.
class Reader {
public:
    // Starts the helper and reads the file's table list and the shapes of the
    // tables in wanted that it has; their rows then follow in that order.
    Reader(const QString& path, const QStringList& wanted, const ReadLimits& limits = {}); // throws Error
    ~Reader(); // stops the helper if it is still running
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    int version() const { return version_; }
    const QStringList& tables() const { return tables_; }
    bool hasTable(const QString& name) const { return tables_.contains(name); }
    // One of the wanted tables the file has.
    const TableInfo& table(const QString& name) const;

    // The next row of table name into row; false after its last row. Tables
    // are read in the order they were wanted, each to its end. Throws Error.
    bool next(const QString& name, std::vector<Value>& row);

    // The helper's path: beside the running program.
    static QString helperPath();

private:
    char readFrame(QByteArray& payload);
    void fill(qsizetype bytes);
    [[noreturn]] void childEnded();
    [[noreturn]] void failedFrame(const QByteArray& payload);
    void stop();

    ReadLimits limits_;
    std::optional<HelperChild> child_;
    QByteArray buf_;
    qsizetype pos_ = 0;
    int version_ = 0;
    QStringList tables_;
    QList<TableInfo> present_;
    int current_ = 0; // index in present_ of the table whose rows come next
};

} // namespace jet
