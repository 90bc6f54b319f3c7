#pragma once
#include "listwin/Period.h"
#include <QString>

namespace db { class Connection; }
namespace ui { class FlexGrid; }

namespace listwin {

// The month summary: one row per accounting month of the period (calendar
// months without monthly closing), one column per category of the tab
// (aggregates as their range's sum) and 合計, then the rows 合計 and 月平均.
// An empty category means all of them. Fills the grid whole; throws db::DbError.
void showMonthSummary(ui::FlexGrid& grid, db::Connection& c, const QString& tab, const QString& category,
                      const Period& period);

} // namespace listwin
