#pragma once
#include "listwin/Period.h"
#include "listwin/RowFeeder.h"
#include <QString>
#include <memory>

namespace store { class Session; }
namespace ui { class FlexGrid; }

namespace listwin {

// The list format: one entry per row in date order with its amount and a
// running total; rows 0 (headers) to n, then one blank row. An empty
// category means all categories. Writes the headers, drops the previous
// rows and opens the extraction; the feeder returned reads the entries.
// An engine failure is thrown: run it inside store::attempt.
std::unique_ptr<RowFeeder> startList(ui::FlexGrid& grid, store::Session& ledger, const QString& tab,
                                     const QString& category, const Period& period);

} // namespace listwin
