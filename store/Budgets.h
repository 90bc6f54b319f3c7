#pragma once
#include "store/AccountingMonth.h"
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db { class Connection; }

// Monthly budgets per category, and what is left of them.
namespace store {

// A budget as stored.
struct Budget {
    QString category;
    qint64 amount = 0;
    bool carry = false;
    // The accounting month ("YYYYMM") from which what is left carries over.
    QString since;
};

// One line of the budget page: an ordinary category, its amount as typed
// (empty: no budget) and its carry-over check.
struct BudgetLine {
    QString category;
    QString amount;
    bool carry = false;
};

// One tab's budget page as the user left it.
struct BudgetPageEdit {
    QString tab;
    QList<BudgetLine> lines;
};

// Budgets of a tab, in no particular order; none when the ledger has no
// budget table (a read-only ledger from before budgets).
QList<Budget> storedBudgets(db::Connection& c, const QString& tab);

// The largest budget the ledger keeps.
constexpr qint64 kMaxBudget = 999999999999LL;
// A typed budget: nothing for an empty text, the amount, or the fault.
struct BudgetAmount {
    std::optional<qint64> amount;
    QString fault;
};
BudgetAmount readBudgetAmount(const QString& typed);

// The first fault of the pages, as the message the user sees, naming the tab and line.
std::optional<QString> checkBudgetPages(const QList<BudgetPageEdit>& pages);
// Replaces a tab's budgets by the page's, without a transaction of its own
// (the settings registration holds one). A category that keeps a budget
// keeps the month its carry-over counts from; a new one counts from the
// accounting month containing today.
void writeBudgetPage(db::Connection& c, const BudgetPageEdit& page, const QDate& today);

// What is left of one category's budget in an accounting month.
struct BudgetState {
    QString category;
    qint64 budget = 0;
    qint64 spent = 0;   // in the month
    qint64 carried = 0; // from the months before it, since the budget's start
    qint64 left = 0;    // budget + carried - spent
};

// The budgets of a tab in the accounting month containing `chosen`.
struct BudgetMonth {
    AccountingMonth month;
    QList<BudgetState> states;
    // Days of the month from today on, today included (all of them for a
    // month to come, none for one gone by).
    int daysLeft = 0;
};

// Reads the spent sums from the kept summary (whole months) and the
// entries of the months split by the closing day. Throws db::DbError.
BudgetMonth budgetMonth(db::Connection& c, const QString& tab, const QDate& chosen, const QDate& today);

} // namespace store
