#pragma once
#include "listwin/Period.h"
#include <QString>
#include <vector>

namespace db { class Connection; }
namespace ui { class FlexGrid; }

namespace listwin {

// The list format: one entry per row in date order with its amount and a
// running total; rows 0 (headers) to n, then one blank row. An empty
// category means all categories. Fill a hidden grid: a shown one redraws
// on every cell.
void fillList(ui::FlexGrid& grid, db::Connection& c, const QString& tab, const QString& category,
              const Period& period);

} // namespace listwin
