#pragma once
#include "store/AccountingPeriod.h"
#include <QDate>
#include <QString>
#include <vector>

namespace db { class Connection; }

namespace store {

// The main window's panel has this many rows; further categories have no place in it.
inline constexpr int kPanelRows = 20;

// One row of the totals panel as the ledger gives it.
struct PanelRow {
    QString name;
    // "first-last" for a row that adds up other rows, else empty.
    QString range;
    // Shown in bold: a row with a range, or a collecting category.
    bool bold = false;
    // The sum of the category's entries over the period, whole yen; an
    // aggregate row's own entries are not what it shows.
    qint64 total = 0;
};

struct PanelTotals {
    // The tab's categories in their order, at most kPanelRows; none when the
    // tab has no category.
    std::vector<PanelRow> rows;
    AccountingPeriod period;
};

// The panel of a tab on the day `today`: its categories, the period their
// totals count (the month between closing days, since the latest clear
// marker, or all time) and each category's sum over it: whole months from
// the kept sums, only the days a bound cuts off from the entries. At most
// four queries. Throws db::DbError.
PanelTotals panelTotals(db::Connection& c, const QString& tab, const QDate& today);

} // namespace store
