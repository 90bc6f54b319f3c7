#pragma once
#include "mainwin/TotalsRow.h"
#include <QDate>
#include <QString>
#include <optional>

namespace db { class Connection; }

// The totals panel's data without the window: the accounting period, the
// engine's grouped sums and the aggregate rows.
namespace totals {

// The period the totals count: everything, a month between closing days,
// or everything since the latest clear marker.
struct Period {
    enum class Kind { All, Month, Since };
    Kind kind = Kind::All;
    QString start; // YYYYMMDD, inclusive
    QString end;   // YYYYMMDD, exclusive (Month only)
};

// The closing day stored in ツール.パス (nothing when the tab has no row):
// a day number 1 to 31, or 1 for anything else.
int closingDay(const std::optional<QString>& stored);

// The monthly period that contains today: from the closing day of this
// month when today has reached it, else from that of the previous month;
// it ends at the same day one month later. Bounds are text, so day 31 of a
// short month is a valid bound.
Period monthlyPeriod(const QDate& today, int day);

// Rebuilds the twenty rows for a tab: resets them, then names, ranges and
// totals. Returns false when the tab has no category (the rows stay reset).
// At most four queries. Throws db::DbError.
bool rebuild(db::Connection& c, const QString& tab, const QDate& today, TotalsPanel& panel,
             Period* used = nullptr);

// The sum of the totals of rows first..last of a range text "first-last".
// A last row beyond the panel stops at its end; first > last gives 0.
qint64 rangeTotal(const TotalsPanel& panel, const QString& range);

} // namespace totals
