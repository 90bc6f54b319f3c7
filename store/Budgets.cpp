/*
 * Reads, checks and rewrites a tab's budgets in the 予算 table and works out what is left of each
 * one in an accounting month. readBudgetAmount turns typed text into a whole amount or a fault
 * message. checkBudgetPages runs it over every line before writeBudgetPage deletes the tab's rows
 * and inserts them again, keeping each surviving category's start month. budgetMonth reads the
 * stored budgets, sums each category's spending from the summary table when it is present and from
 * the entries otherwise, and derives what is carried over and what is left.
 */
#include "store/Budgets.h"
#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "store/Amount.h"
#include "store/Summary.h"
#include <QHash>
#include <cmath>

namespace store {

namespace {

const QString kSelectBudgets = QStringLiteral("SELECT カテゴリ, 金額, 繰越, 起点 FROM 予算 WHERE タブ = ? ORDER BY ID ;");
const QString kDeleteBudgets = QStringLiteral("DELETE FROM 予算 WHERE タブ = ? ;");
const QString kInsertBudget = QStringLiteral("INSERT INTO 予算 (タブ,カテゴリ,金額,繰越,起点) VALUES(?,?,?,?,?) ;");

// The spent sums of one category: ?1 tab, ?2 category, ?3 ?4 ?5 the months
// of the carry-over's start, of the month shown and of the month after it,
// ?6 ?7 ?8 their start dates. Whole months come from the summary; a month
// split by the closing day takes the part before its start date from the
// entries: carry = a - c + s, month = b - s + e.
const QString kSpentFromSummary = QStringLiteral(
    "SELECT (SELECT total(整数和) + total(小数和) FROM 集計 WHERE タブ = ?1 AND カテゴリ = ?2 AND 形 = 1 "
    "AND 期間 >= ?3 AND 期間 < ?4), "
    "(SELECT total(整数和) + total(小数和) FROM 集計 WHERE タブ = ?1 AND カテゴリ = ?2 AND 形 = 1 "
    "AND 期間 >= ?4 AND 期間 < ?5), "
    "(SELECT total(金額) FROM データ WHERE タブ = ?1 AND カテゴリ = ?2 AND 日付 >= ?3 || '00' AND 日付 < ?6), "
    "(SELECT total(金額) FROM データ WHERE タブ = ?1 AND カテゴリ = ?2 AND 日付 >= ?4 || '00' AND 日付 < ?7), "
    "(SELECT total(金額) FROM データ WHERE タブ = ?1 AND カテゴリ = ?2 AND 日付 >= ?5 || '00' AND 日付 < ?8) ;");
// A ledger without the summary (read-only, from before it): the entries.
const QString kSpentFromEntries = QStringLiteral(
    "SELECT (SELECT total(金額) FROM データ WHERE タブ = ?1 AND カテゴリ = ?2 AND 日付 >= ?3 AND 日付 < ?4), "
    "(SELECT total(金額) FROM データ WHERE タブ = ?1 AND カテゴリ = ?2 AND 日付 >= ?4 AND 日付 < ?5) ;");

// Looking in sqlite_master lets storedBudgets return an empty list, rather than fail, on a ledger
// that has no 予算 table.
bool hasBudgetTable(db::Connection& c) {
    db::Rows r(c, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '予算'"));
    return r.next();
}

// total() gives doubles, so sums are rounded to the nearest yen; llround rounds halves away from
// zero, so 1234.5 gives 1235.
qint64 whole(double v) { return qint64(std::llround(v)); }

// The line index is zero-based but shown one-based: index 2 reads 3行目.
QString lineMessage(const QString& what, const QString& tab, int line) {
    return QStringLiteral("%1（予算、タブ「%2」の%3行目）。").arg(what, tab).arg(line + 1);
}

} // namespace

QList<Budget> storedBudgets(db::Connection& c, const QString& tab) {
    QList<Budget> out;
    if (!hasBudgetTable(c)) return out;
    // Rows come in ID order, which is the order writeBudgetPage inserted them; any non-zero carry
    // column reads as true.
    db::Rows r(c, kSelectBudgets, {tab});
    while (r.next()) out.append({r.text(0), r.integer(1), r.integer(2) != 0, r.text(3)});
    return out;
}

BudgetAmount readBudgetAmount(const QString& typed) {
    // Blank text is no budget and no fault, so such a line passes the check and is later left out
    // of the write.
    if (typed.trimmed().isEmpty()) return {};
    const std::optional<WholeAmount> n = readWholeAmount(typed);
    if (!n) return {std::nullopt, QStringLiteral("予算が数値以外です")};
    if (n->tooLarge) return {std::nullopt, QStringLiteral("予算が記録できる範囲を超えています")};
    if (n->fraction) return {std::nullopt, QStringLiteral("予算は円単位の整数で入力してください")};
    if (n->value < 0) return {std::nullopt, QStringLiteral("予算にマイナスの金額は設定できません")};
    return {n->value, {}};
}

// Stops at the first faulty line of any page, so only one message is ever returned.
std::optional<QString> checkBudgetPages(const QList<BudgetPageEdit>& pages) {
    for (const BudgetPageEdit& p : pages)
        for (int i = 0; i < p.lines.size(); ++i) {
            const BudgetAmount a = readBudgetAmount(p.lines[i].amount);
            if (!a.fault.isEmpty()) return lineMessage(a.fault, p.tab, i);
        }
    return std::nullopt;
}

void writeBudgetPage(db::Connection& c, const BudgetPageEdit& page, const QDate& today) {
    // A page with no tab changes nothing, not even a delete.
    if (page.tab.isEmpty()) return;
    QHash<QString, QString> since;
    // Start months are collected before the delete, keyed by the trimmed name, so "食費 " and "食費"
    // share one start month.
    for (const Budget& b : storedBudgets(c, page.tab)) since.insert(b.category.trimmed(), b.since);
    const QString now = accountingMonth(today, tabClosingDay(c, page.tab)).key();
    c.execute(kDeleteBudgets, {page.tab});
    for (const BudgetLine& l : page.lines) {
        const BudgetAmount a = readBudgetAmount(l.amount);
        // Lines without an amount are dropped, so the delete removes their budget; a faulty amount
        // is dropped the same way, which is why checkBudgetPages must run first.
        if (!a.amount) continue;
        c.execute(kInsertBudget, {page.tab, l.category, *a.amount, l.carry ? 1 : 0,
                                  since.value(l.category.trimmed(), now)});
    }
}

BudgetMonth budgetMonth(db::Connection& c, const QString& tab, const QDate& chosen, const QDate& today) {
    BudgetMonth out;
    const QList<Budget> budgets = storedBudgets(c, tab);
    if (budgets.isEmpty()) return out;
    const int day = tabClosingDay(c, tab);
    out.month = accountingMonth(chosen, day);
    const AccountingMonth next = out.month.shifted(1);
    const QDate first = out.month.firstDay(), last = out.month.lastDay();
    // For a month running 1 to 31 March with today 10 March, 10.daysTo(31) + 1 = 22; a month to
    // come counts from its first day, and a month gone by gets 0.
    out.daysLeft = today > last ? 0 : int(std::max(today, first).daysTo(last)) + 1;
    const bool kept = summary::present(c);
    for (const Budget& b : budgets) {
        // Months before the budget's start carry nothing over.
        const int months = b.carry ? std::max(0, monthsBetween(b.since, out.month.key())) : 0;
        // The carry-over window runs from `from` up to the shown month, excluding the shown month.
        const AccountingMonth from = out.month.shifted(-months);
        BudgetState s;
        s.category = b.category;
        s.budget = b.amount;
        double carrySpent = 0, monthSpent = 0;
        if (kept) {
            db::Rows r(c, kSpentFromSummary,
                       {tab, b.category, from.key(), out.month.key(), next.key(), from.start, out.month.start, next.start});
            if (r.next()) {
                const double a = r.value(0).toDouble(), m = r.value(1).toDouble(), cs = r.value(2).toDouble(),
                             ss = r.value(3).toDouble(), es = r.value(4).toDouble();
                // Summary rows cover whole calendar months. The window's first calendar month
                // loses its entries dated before from.start, and the shown month's calendar month
                // hands its entries before its start back to the carry part.
                carrySpent = a - cs + ss;
                monthSpent = m - ss + es;
            }
        } else {
            // Without the summary, entry dates are compared directly with the accounting months'
            // start dates.
            db::Rows r(c, kSpentFromEntries, {tab, b.category, from.start, out.month.start, next.start});
            if (r.next()) {
                carrySpent = r.value(0).toDouble();
                monthSpent = r.value(1).toDouble();
            }
        }
        s.spent = whole(monthSpent);
        // A budget of 30000 over 2 carried months with 50000 spent carries 60000 - 50000 = 10000;
        // overspending carries a negative amount.
        s.carried = months * b.amount - whole(carrySpent);
        // For example, 30000 + 10000 - 12000 leaves 28000.
        s.left = s.budget + s.carried - s.spent;
        out.states.append(s);
    }
    return out;
}

} // namespace store
