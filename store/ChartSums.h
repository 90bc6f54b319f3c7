#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace db { class Connection; }

namespace store {

// What the charts draw for one tab over a period: each category's sum over
// the period and over each month of it (each day, for a period within one
// month).
struct ChartSums {
    // Buckets are days ("YYYYMMDD") rather than months ("YYYYMM").
    bool daily = false;
    // Every month (or day) of the period in order, empty ones included. A
    // period of more than ten years keeps only the months from the first
    // entry to the last.
    QStringList buckets;
    // The tab's ordinary categories in ID order (each name once), or the
    // chosen category alone.
    QStringList categories;
    std::vector<qint64> totals;               // per category
    std::vector<std::vector<qint64>> amounts; // [category][bucket]
    // Whether any entry of the period was counted.
    bool counted = false;
};

// The sums of the tab's entries with from <= 日付 <= to (as text, like the
// list). With no category chosen, entries are counted as the table format
// counts them: under their own ordinary category, else under the collecting
// category when it is an ordinary one, else not at all. With a category
// chosen, the entries filed under it, as the list format shows them.
// Months of a period between whole dates come from the kept summary, and
// only the days a bound cuts off from the entries (the shorter side of the
// cut); a category name then counts without its trailing blanks, as the
// engine compares it. Days, and other periods, are summed from the entries.
// Throws db::DbError.
ChartSums chartSums(db::Connection& c, const QString& tab, const QString& category, const QString& from,
                    const QString& to);

} // namespace store
