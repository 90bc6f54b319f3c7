#pragma once
#include "statements/Csv.h"
#include <QList>
#include <QString>
#include <optional>

namespace statements {

// Which column holds what (0-based; -1: none), and how the amounts are signed.
struct Mapping {
    int headerRecord = -1;     // index of the header record; -1 for a file without one
    int date = -1;
    int text = -1;
    int amount = -1;           // one column of amounts
    int out = -1;              // or two: money out ...
    int in = -1;               // ... and money in
    int category = -1;         // this program's own CSV
    int included = -1;         // a cloud ledger's 計算対象 (0: left out of its totals)
    int transfer = -1;         // its 振替 (1: a transfer)
    bool spendingNegative = false; // in the one amount column, spending is written negative

    bool usable() const { return date >= 0 && (amount >= 0 || out >= 0 || in >= 0); }
    bool operator==(const Mapping&) const = default;

    // A line of text that keeps the mapping in the ledger, and back.
    QString toText() const;
    static std::optional<Mapping> fromText(const QString& text);
};

// What a header cell names, judged by what its text contains.
enum class ColumnRole { None, Date, Text, Amount, Out, In, Category, Included, Transfer, Balance };
ColumnRole roleOfName(const QString& name);

// A mapping read from a header record: needs a date and an amount column by name.
std::optional<Mapping> mappingFromHeader(const QStringList& header);

// The first record (among the first fifty) that is a header, with its mapping.
std::optional<Mapping> findHeader(const QList<Record>& records);

// For a file without a header: the column of dates, the text column beside it
// and the first amount column, guessed from the records' content.
std::optional<Mapping> inferColumns(const QList<Record>& records);

// Whether spending is written negative in the amount column: most of its
// non-zero values are negative.
bool guessSpendingNegative(const QList<Record>& records, const Mapping& m);

// The key a chosen mapping is remembered under: the header's text, or for a
// file without one, its number of columns and the shape of its first line.
QString layoutKey(const QList<Record>& records, const Mapping& m);

} // namespace statements
