#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>
#include "store/Result.h"

namespace db { class Connection; }

// Fixed costs: amounts that fall due on a day of every N months, offered
// for registration once they are due. Which due months were dealt with is
// kept in the ledger (固定費記帳), so each is offered once.
namespace store {

// The day stored for "the month's last day".
constexpr int kMonthEnd = 0;

// One fixed cost as the settings page shows it: every field as text.
struct FixedCostLine {
    qint64 id = 0; // 0: not stored yet
    QString category;
    QString purpose;
    QString amount;
    QString day;   // "1" to "31" or "月末"
    QString every; // months: 1 monthly, 12 yearly
    QString first; // "YYYY/MM"
    QString last;  // "YYYY/MM", empty for none
};

// One tab's fixed costs as the user left them on the page.
struct FixedCostPageEdit {
    QString tab;
    QList<FixedCostLine> lines;
};

// The text of "the month's last day".
QString monthEndText();
// A month as the page shows it: "YYYY/MM" from "YYYYMM".
QString shownMonth(const QString& key);
// A month as typed ("2025/04", "2025-4", "202504", "2025年4月") as "YYYYMM".
std::optional<QString> readMonth(const QString& typed);

// What is wrong with a line, as the start of a message (no row named);
// nothing when it may be stored.
std::optional<QString> fixedCostFault(const FixedCostLine& line);
// The first fault of the pages, naming the tab and the row.
std::optional<QString> checkFixedCostPages(const QList<FixedCostPageEdit>& pages);

// A tab's fixed costs in the order they were added; none when the ledger
// has no such table (a read-only ledger from before them).
QList<FixedCostLine> storedFixedCosts(db::Connection& c, const QString& tab);
// Makes the tab's stored fixed costs the page's, without a transaction of
// its own: a line that was stored is changed in place (what was dealt with
// stays with it), new lines are added, missing ones deleted with their record.
void writeFixedCostPage(db::Connection& c, const FixedCostPageEdit& page);

// One due date of a fixed cost, as offered.
struct DueFixedCost {
    qint64 costId = 0;
    QString month; // "YYYYMM", the due month
    QString tab;
    QString date; // "YYYYMMDD"
    QString category;
    QString purpose;
    qint64 amount = 0;
};

// The due dates of every fixed cost up to today that were not dealt with,
// only those after the latest month dealt with for each cost; in order of
// date, then of the cost. None when the ledger has no fixed costs.
QList<DueFixedCost> dueFixedCosts(db::Connection& c, const QDate& today);
// What to offer the user: the due rows, or nothing on a read-only ledger,
// where no answer could be recorded. Throws db::DbError.
QList<DueFixedCost> fixedCostsToOffer(db::Connection& c, const QDate& today);

// One offered row as the user answered it.
struct FixedCostAnswer {
    DueFixedCost due;      // as offered (cost and month)
    bool register_ = true; // checked
    QString date;          // as edited: "YYYY/MM/DD" or "YYYYMMDD"
    QString category;
    QString purpose;
    QString amount;
};

// The first fault of the checked rows, naming the row; nothing when they pass.
std::optional<QString> checkFixedCostAnswers(const QList<FixedCostAnswer>& rows);
// Checks, then in one transaction: every checked row becomes an entry of
// its tab (its purpose remembered as the entry rows remember theirs), and
// every row, checked or not, is recorded as dealt with. A fault of the
// rows is a refusal; on any failure nothing is written.
Result<void> settleFixedCosts(db::Connection& c, const QList<FixedCostAnswer>& rows, const QTime& time);
// "今回は記帳しない": every row recorded as dealt with, no entry, in one transaction.
Result<void> passOverFixedCosts(db::Connection& c, const QList<DueFixedCost>& rows);

} // namespace store
