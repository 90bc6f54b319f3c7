#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace db { class Connection; }

namespace store {

// A tab's sums per accounting month and category over a period: the year's
// summary table. Months run from the tab's closing day (monthly closing) or
// are calendar months.
struct MonthSums {
    // The closing day that starts each month: 1 for calendar months.
    int closingDay = 1;
    // The first day of each month that meets the period, "YYYYMMDD", in order.
    QStringList months;
    // Every category of the tab in ID order (or the chosen one alone).
    QStringList categories;
    // An aggregate category sums the columns of its range and is left out
    // of the month's total.
    std::vector<bool> aggregate;
    std::vector<std::vector<qint64>> amounts; // [month][category]
    std::vector<qint64> monthTotals;          // per month, ordinary categories
    std::vector<qint64> categoryTotals;       // per category, over every month
    qint64 total = 0;

    // The month's text: "2024.03" for a calendar month, else
    // "2024.03.25～04.24".
    QString monthLabel(int month) const;
    // A total over the months, divided by their number (half away from zero).
    qint64 average(qint64 sum) const;
};

// The sums of the tab's entries with from <= 日付 <= to (as text, like the
// list), whole dates of eight digits only. Whole calendar months come from
// the kept summary; only the days of a month that a period bound or the
// closing day cuts off are read from the entries (the smaller side). An
// empty from starts at the first entry; bounds that are not dates give no
// month. A period of more than ten years keeps the months from the first
// entry to the last. An empty category means every category.
// Throws db::DbError.
MonthSums monthSums(db::Connection& c, const QString& tab, const QString& category, const QString& from,
                    const QString& to);

} // namespace store
