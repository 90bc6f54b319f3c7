#pragma once
#include "mainwin/TotalsRow.h"
#include "store/AccountingPeriod.h"
#include <QDate>
#include <QString>
#include <optional>

namespace db { class Connection; }

// The totals panel's data without the window: the accounting period, the
// engine's grouped sums and the aggregate rows.
namespace totals {

using Period = store::AccountingPeriod;
using store::closingDay;
using store::monthlyPeriod;

// Rebuilds the twenty rows for a tab from the ledger's panel totals: resets
// them, then names, ranges and totals as shown. Returns false when the tab
// has no category (the rows stay reset). Throws what the ledger's read throws.
bool rebuild(db::Connection& c, const QString& tab, const QDate& today, TotalsPanel& panel,
             Period* used = nullptr);

// The sum of the totals of rows first..last of a range text "first-last".
// A last row beyond the panel stops at its end; first > last gives 0.
qint64 rangeTotal(const TotalsPanel& panel, const QString& range);

} // namespace totals
