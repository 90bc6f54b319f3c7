#pragma once
#include <QString>

class QTabWidget;
namespace store {
struct BudgetMonth;
class Session;
} // namespace store
class QChart;

namespace charts::names {
inline constexpr char kBudgetView[] = "BudgetChart";
inline constexpr char kBudgetNote[] = "BudgetNote";
} // namespace charts::names

namespace charts {

// Spent against budget (this month's plus what carried over) per category
// with a budget, the budget's bar beside the spent one.
QChart* budgetChart(const store::BudgetMonth& month);
// The note under it: the month, and what is left or overspent in total; or
// that the tab has no budget.
QString budgetNote(const store::BudgetMonth& month);

// Adds the page "予算対比" for the tab's accounting month containing the date
// `from` (YYYYMMDD; today when it is not a date). A ledger that cannot be
// read shows its reason in the note.
void addBudgetPage(QTabWidget* pages, store::Session& ledger, const QString& tab, const QString& from);

} // namespace charts
