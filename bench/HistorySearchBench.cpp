// The search over every entry, and the history of actions: recording an
// action and taking one back.
#include "bench/BenchLedger.h"
#include "bench/Registry.h"
#include "platform/db/Changes.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "store/EntrySearch.h"
#include "store/History.h"
#include "store/Registration.h"
#include "store/Sql.h"
#include <memory>

namespace bench {

namespace {

// Rows asked of fetch for one screen of results, in the first-screen benchmarks and in the year
// benchmark.
constexpr int kScreenRows = 40;

// The texts searched: one kana found in most purposes, one kanji in a
// twentieth of them, two kanji, a rare purpose, and full-width digits.
struct Query {
    // Goes after "search: first screen, " or "search: count and sum, " to make the benchmark's
    // name.
    const char* name;
    // UTF-8 bytes, turned into a QString with fromUtf8 each time a search starts.
    const char* text;
};
// Each query gives two benchmarks, so these five queries register ten.
const Query kQueries[] = {
    {"one common character", "す"},
    {"one character", "窓"},
    {"two characters", "市場"},
    {"a rare purpose", "窓口123"},
    {"full-width digits", "１２３"},
};

// One EntrySearch per size label, made on first use over that size's cached ledger connection. It
// is kept in a function-local static map for the rest of the process, so every later benchmark of
// the same size reuses the same object and whatever state it holds.
store::EntrySearch& searchOf(const Size& s) {
    static std::map<QString, std::unique_ptr<store::EntrySearch>> open;
    auto& p = open[s.label];
    if (!p) p = std::make_unique<store::EntrySearch>(*ledger(s));
    return *p;
}

// Fifteen rows, all in 食費 at "1,200". Even i uses スーパー; odd i uses a purpose named after the round
// and the row. For example, round 3 with i = 1 gives 計測3-1. So each round repeats one purpose
// eight times and brings seven new ones.
QList<store::EntryRow> fifteenRows(int round) {
    QList<store::EntryRow> rows;
    for (int i = 0; i < 15; ++i)
        rows.append({QStringLiteral("食費"), i % 2 ? QStringLiteral("計測%1-%2").arg(round).arg(i) : QStringLiteral("スーパー"),
                     QStringLiteral("1,200")});
    return rows;
}

} // namespace

void addHistorySearchBenchmarks() {
    for (const Query& q : kQueries) {
        // Each round starts a fresh search and fetches one screen. The counter keeps the row count
        // of the last round only.
        add(std::string("search: first screen, ") + q.name, 16, [q](benchmark::State& st, const Size& s) {
            store::EntrySearch& search = searchOf(s);
            size_t rows = 0;
            for (auto _ : st) {
                search.start({.text = QString::fromUtf8(q.text)});
                rows = search.fetch(kScreenRows).size();
            }
            st.counters["rows"] = double(rows);
        });
        // Only the totals are asked for; nothing is fetched, so this measures the count and sum
        // alone.
        add(std::string("search: count and sum, ") + q.name, 50, [q](benchmark::State& st, const Size& s) {
            store::EntrySearch& search = searchOf(s);
            qint64 n = 0;
            for (auto _ : st) {
                search.start({.text = QString::fromUtf8(q.text)});
                n = search.totals().count;
            }
            st.counters["found"] = double(n);
        });
    }
    // A text with a year's dates: the first screen, then the count and sum.
    add("search: one common character in a year, screen + count and sum", 0, [](benchmark::State& st, const Size& s) {
        store::EntrySearch& search = searchOf(s);
        const QDate last = lastDay(*ledger(s));
        // Both bounds fall in the year before the last entry's year. For example, a last day of
        // 20240615 gives 20230101 to 20231231.
        const QString from = dayText(QDate(last.year() - 1, 1, 1)), to = dayText(QDate(last.year() - 1, 12, 31));
        qint64 n = 0;
        // Each round times both the first screen and the totals of the same started search.
        for (auto _ : st) {
            search.start({.text = QStringLiteral("す"), .dateFrom = from, .dateTo = to});
            search.fetch(kScreenRows);
            n = search.totals().count;
        }
        st.counters["found"] = double(n);
    });

    // Registration's writes, rolled back each time: with the recording and
    // without; the difference is what the history costs a registration.
    for (const bool recorded : {true, false}) {
        // Both variants have target 0 and differ only in whether a ChangeRecorder exists while the
        // rows are written.
        add(recorded ? "history: 15 rows written, recorded" : "history: 15 rows written, not recorded", 0,
            [recorded](benchmark::State& st, const Size& s) {
                auto c = programLedger(s);
                const QString date = dayText(lastDay(*c));
                int round = 0;
                for (auto _ : st) {
                    // The round number grows across rounds, so the odd rows' purposes are new
                    // every time and take the insert branch below.
                    const QList<store::EntryRow> rows = fifteenRows(++round);
                    const QString tab = QStringLiteral("登録の計測");
                    {
                        // The transaction is never committed. It ends when t leaves the block,
                        // which undoes the round's writes. Because rec is declared after t, the
                        // recorder is destroyed first.
                        db::Transaction t(*c);
                        std::unique_ptr<db::ChangeRecorder> rec;
                        // The recorder is made inside the transaction, over the tables the history
                        // records, so it sees exactly this round's statements.
                        if (recorded) rec = std::make_unique<db::ChangeRecorder>(*c, store::history::recordedTables());
                        for (int i = 0; i < rows.size(); ++i) {
                            const store::EntryRow& r = rows[i];
                            // The amount is passed as the number 1200, not as the row's "1,200"
                            // text.
                            c->execute(sql::kInsertEntry, {date, tab, r.category, r.purpose, 1200});
                            // The key is built from the date, noon and the row's index, so the
                            // fifteen rows of one round get different key arguments.
                            const QString key = store::lastUseKey(date, QTime(12, 0), i);
                            // The purpose is inserted when the select finds no row; otherwise its
                            // key is updated. The second スーパー row of a round therefore takes the
                            // update branch.
                            if (c->query(sql::kSelectPurpose, {tab, r.category, r.purpose}).eof())
                                c->execute(sql::kInsertPurpose, {tab, r.category, key, r.purpose});
                            else
                                c->execute(sql::kUpdatePurpose, {key, tab, r.category, r.purpose});
                        }
                        // The history entry is written in the same transaction, so it is rolled
                        // back with the rows.
                        if (rec) store::history::record(*c, QStringLiteral("計測"), rec->changeset());
                        // The roll-back is not timed.
                        st.PauseTiming();
                    }
                    // Resumed only after the block, so the recorder's and the transaction's
                    // destructors stay outside the timing.
                    st.ResumeTiming();
                }
            });
    }

    // Only the undo is timed. Each round first registers fifteen fresh rows through the store's
    // own path, untimed.
    add("history: undo a registration of 15 rows, durable commit", 16, [](benchmark::State& st, const Size& s) {
        auto c = programLedger(s);
        const QString date = dayText(lastDay(*c));
        int round = 0;
        for (auto _ : st) {
            st.PauseTiming();
            if (!store::registerEntryRows(*c, date, QStringLiteral("登録の計測"), QTime(12, 0), fifteenRows(++round)))
                st.SkipWithError("the rows were refused");
            // Read while the timing is paused, so the lookup of the action to take back is not
            // part of the figure.
            const auto action = store::history::nextUndo(*c);
            st.ResumeTiming();
            // A missing action and any outcome other than Done are both reported as a failed
            // round.
            if (!action || store::history::undo(*c, action->id) != store::history::Outcome::Done)
                st.SkipWithError("the registration was not taken back");
        }
    });
}

} // namespace bench
