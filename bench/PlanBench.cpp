// Budgets and fixed costs on the throwaway copies of the ledgers: the panel
// with budgets carried over ten years, and the offer of 1,200 due rows.
#include "bench/BenchLedger.h"
#include "bench/Ledgers.h"
#include "bench/Registry.h"
#include "importwin/FixedCostOffer.h"
#include "mainwin/BudgetColumn.h"
#include "mainwin/TotalsQuery.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "store/Session.h"
#include "store/Budgets.h"
#include "store/FixedCosts.h"
#include "store/SettingsStore.h"
#include "store/Sql.h"
#include <QApplication>

namespace bench {

namespace {

// Takes column 0 of each row the ordinary-categories statement returns for the tab, in the
// statement's order.
QStringList ordinaryCategories(db::Connection& c, const QString& tab) {
    QStringList out;
    for (db::Recordset rs = c.query(sql::kSelectOrdinaryCategories, {tab}); !rs.eof(); rs.moveNext()) out << rs.text(0);
    return out;
}

// The month's last day: every fixed cost of the month is due.
QDate monthEnd(const QDate& d) { return QDate(d.year(), d.month(), d.daysInMonth()); }

// Every ordinary category of the tab gets a carried budget that began ten years before the ledger's last day.
void setTenYearBudgets(db::Connection& c, const QString& tab) {
    // Every ordinary category gets "30000", with the third field of each line set to true.
    store::BudgetPageEdit page{tab, {}};
    for (const QString& category : ordinaryCategories(c, tab)) page.lines.append({category, QStringLiteral("30000"), true});
    db::Transaction t(c);
    // First the empty page, the same write dropBudgets makes, then the full page dated ten years
    // back. Both run in one transaction, committed only after the second write.
    store::writeBudgetPage(c, {tab, {}}, lastDay(c));
    store::writeBudgetPage(c, page, lastDay(c).addYears(-10));
    t.commit();
}

void dropBudgets(db::Connection& c, const QString& tab) {
    db::Transaction t(c);
    store::writeBudgetPage(c, {tab, {}}, lastDay(c));
    t.commit();
}

// Fifty fixed costs of the home tab, each monthly from 24 months before the ledger's last month.
void setFiftyFixedCosts(db::Connection& c) {
    const QStringList categories = ordinaryCategories(c, kHomeTab);
    // Going back 23 months gives a start that, counting the last month, spans 24 months. For
    // example, a June 2024 last day starts the costs in July 2022.
    const QString first = store::shownMonth(lastDay(c).addMonths(-23).toString(QStringLiteral("yyyyMM")));
    store::FixedCostPageEdit page{kHomeTab, {}};
    // The amounts run 1000, 1100, … 5900. The eight costs where i is a multiple of 7 (0 through
    // 49) fall on the month end; the rest fall on day 1 + i % 28. Fifty costs over 24 months make
    // the 1,200 due rows in the benchmark names.
    for (int i = 0; i < 50; ++i)
        page.lines.append({0, categories[i % categories.size()], QStringLiteral("固定費%1").arg(i + 1),
                           QString::number(1000 + i * 100), i % 7 == 0 ? store::monthEndText() : QString::number(1 + i % 28),
                           QStringLiteral("1"), first, QString()});
    db::Transaction t(c);
    // The empty page first, then the fifty new lines, all in one committed transaction.
    store::writeFixedCostPage(c, {kHomeTab, {}});
    store::writeFixedCostPage(c, page);
    t.commit();
}

void dropFixedCosts(db::Connection& c) {
    db::Transaction t(c);
    store::writeFixedCostPage(c, {kHomeTab, {}});
    t.commit();
}

// The budgets are written once before the loop, untimed. Each round rebuilds the panel, reads the
// budget month and counts the cells whose shown flag is set.
void panelWithBudgets(benchmark::State& st, const Size& s, const QString& tab) {
    auto c = programLedger(s);
    setTenYearBudgets(*c, tab);
    const QDate today = lastDay(*c);
    TotalsPanel panel;
    int shown = 0;
    for (auto _ : st) {
        totals::rebuild(*c, tab, today, panel);
        const store::BudgetMonth month = store::budgetMonth(*c, tab, today, today);
        const budgets::Column column = budgets::column(panel, month);
        shown = int(std::count_if(column.begin(), column.end(), [](const budgets::Cell& b) { return b.shown; }));
    }
    st.counters["budgets"] = shown;
    // Dropped again afterwards, so the other benchmarks see the copy without budgets.
    dropBudgets(*c, tab);
}

} // namespace

void addPlanBenchmarks() {
    // The home tab's panel is measured on calendar months, the work tab's on a close on the 25th.
    add("budgets: panel with 10 years carried, calendar months", 2,
        [](benchmark::State& st, const Size& s) { panelWithBudgets(st, s, kHomeTab); });
    add("budgets: panel with 10 years carried, closing on the 25th", 2,
        [](benchmark::State& st, const Size& s) { panelWithBudgets(st, s, kWorkTab); });
    // From the main window shown to the offer drawn: the due rows found, the window built, shown and painted.
    add("fixed costs: 1,200 due rows found and the offer shown", 16, [](benchmark::State& st, const Size& s) {
        auto c = programLedger(s);
        setFiftyFixedCosts(*c);
        // The offer window is handed the session, so the session must hold this copy's connection.
        // It is cleared again after the loop.
        bench::session().replace(c);
        // Taking the month end makes every cost of that month due.
        const QDate today = monthEnd(lastDay(*c));
        int rows = 0;
        for (auto _ : st) {
            const QList<store::DueFixedCost> due = store::dueFixedCosts(*c, today);
            auto* offer = new FixedCostOffer(bench::session(), due);
            offer->show();
            offer->repaint();
            rows = int(due.size());
            st.PauseTiming();
            // Deleting the window and flushing its events stay outside the timing, so each round
            // starts with no offer open.
            delete offer;
            QApplication::processEvents();
            st.ResumeTiming();
        }
        st.counters["rows"] = rows;
        bench::session().replace(nullptr);
        dropFixedCosts(*c);
    });
    add("fixed costs: registering 1,200 due rows", 100, [](benchmark::State& st, const Size& s) {
        auto c = programLedger(s);
        const QDate today = monthEnd(lastDay(*c));
        int rows = 0;
        for (auto _ : st) {
            st.PauseTiming();
            // The costs are written afresh each round, untimed, so every round settles from the
            // same fifty costs.
            setFiftyFixedCosts(*c);
            QList<store::FixedCostAnswer> answers;
            for (const store::DueFixedCost& d : store::dueFixedCosts(*c, today))
                answers.append({d, true, d.date, d.category, d.purpose, QString::number(d.amount)});
            rows = int(answers.size());
            st.ResumeTiming();
            if (!store::settleFixedCosts(*c, answers, QTime(12, 0))) st.SkipWithError("the costs were refused");
        }
        st.counters["rows"] = rows;
        dropFixedCosts(*c);
    });
}

} // namespace bench
