#pragma once
#include "listwin/Period.h"
#include "listwin/RowFeeder.h"
#include <QString>
#include <memory>

namespace store { class Session; }
namespace ui { class FlexGrid; }

namespace listwin {

// The table format: one column per ordinary category of the tab (in ID
// order) between 日付/用途 and 累計. Each entry's amount goes to its
// category's column, or else to the collecting category's column; an entry
// with neither is left out. The last row, "合計", holds each column's sum and
// the grand total. A tab without ordinary categories shows just 日付, 用途,
// 累計 over a 合計 of 0.
// Writes the headers, drops the previous rows and opens the extraction; the
// feeder returned reads the entries.
// An engine failure is thrown: run it inside store::attempt.
std::unique_ptr<RowFeeder> startTable(ui::FlexGrid& grid, store::Session& ledger, const QString& tab,
                                      const Period& period);

} // namespace listwin
