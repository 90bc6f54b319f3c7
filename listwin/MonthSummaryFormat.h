#pragma once
#include "listwin/Period.h"
#include <QString>

namespace store { class Session; }
namespace ui { class FlexGrid; }

namespace listwin {

// The month summary: one row per accounting month of the period (calendar
// months without monthly closing), one column per category of the tab
// (aggregates as their range's sum) and 合計, then the rows 合計 and 月平均.
// An empty category means all of them. Fills the grid whole; an
// engine failure is thrown: run it inside store::attempt.
void showMonthSummary(ui::FlexGrid& grid, store::Session& ledger, const QString& tab, const QString& category,
                      const Period& period);

} // namespace listwin
