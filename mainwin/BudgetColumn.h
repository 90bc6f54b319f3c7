#pragma once
#include "mainwin/TotalsRow.h"
#include <QString>
#include <array>

namespace store { struct BudgetMonth; }

// The "残り" column beside the totals panel: what is left of each budget in
// the accounting month of the chosen date.
namespace budgets {

struct Cell {
    bool shown = false;
    qint64 budget = 0;
    qint64 spent = 0;
    qint64 carried = 0;
    qint64 left = 0;
};
using Column = std::array<Cell, 20>;

// The cells of the panel's rows: a category's budget on the first row of
// its name, an aggregate row the sum of the rows of its range that show one
// (top down, as the totals are).
Column column(const TotalsPanel& panel, const store::BudgetMonth& month);
// Whether any row shows a budget.
bool any(const Column& column);
// What the cell shows: what is left with thousands separators ("-1,200" when overspent).
QString leftText(const Cell& cell);
// The tooltip: 予算, 使用, 繰越, 残り and 残り1日あたり (what is left divided
// by the days left, today included; "－" when none are left).
QString tip(const Cell& cell, int daysLeft);

} // namespace budgets
