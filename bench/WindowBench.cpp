// The windows as the user drives them, on a copy of each ledger in a program
// folder of its own, with "today" set to the ledger's last day.
#include "bench/BenchLedger.h"
#include "bench/Ledgers.h"
#include "bench/Registry.h"
#include "charts/ChartWindow.h"
#include "correct/CorrectionWindow.h"
#include "listwin/CsvOutput.h"
#include "listwin/ListWindow.h"
#include "mainwin/EntryRows.h"
#include "mainwin/MainWindow.h"
#include "platform/db/Connection.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Program.h"
#include "platform/ui/TabStrip.h"
#include "store/Registration.h"
#include "store/Session.h"
#include "store/Sql.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include "store/Session.h"

namespace bench {

namespace {

// The windows open on one ledger at a time.
struct Windows {
    // The size label the open windows belong to. Empty after closeWindows.
    QString label;
    // Owned here and deleted by closeWindows; null when not open.
    MainWindow* main = nullptr;
    ListWindow* list = nullptr;
    CorrectionWindow* correction = nullptr;
};
// One set of windows for the whole process, on one ledger at a time.
Windows g_open;

// The home, work and pocket tabs are the strip's tabs 0, 1 and 2.
enum TabIndex { Home = 0, Work = 1, Pocket = 2 };

// The session gets the program copy's connection, the program folder points at the copy, and the
// clock reads noon on the ledger's last day.
void useLedger(const Size& s) {
    auto c = programLedger(s);
    bench::session().replace(c);
    ui::Program::setFolder(programFolder(s));
    ui::Clock::set(QDateTime(lastDay(*c), QTime(12, 0)));
}

// On a change of size, every window of the previous ledger is closed and a new main window is
// opened. A tab switch rebuilds the totals so the panel matches the tab.
MainWindow* mainWindow(const Size& s, int tab = Home) {
    if (g_open.label != s.label) {
        closeWindows();
        useLedger(s);
        g_open.main = MainWindow::open(bench::session());
        g_open.label = s.label;
        QApplication::processEvents();
    }
    if (MainWindow* f = g_open.main) {
        // The strip's indices follow TabIndex.
        auto* strip = f->findChild<ui::TabStrip*>(QStringLiteral("TabStrip1"));
        if (strip->currentIndex() != tab) {
            strip->setCurrentIndex(tab);
            f->rebuildTotals();
        }
    }
    return g_open.main;
}

// The list window with the home tab, a format and a period typed in.
ListWindow* listWindow(const Size& s, bool listFormat, const QString& from, const QString& to) {
    // The list window needs the main window. It is made once per ledger and reused; only its
    // controls are set again on each call.
    if (!mainWindow(s)) return nullptr;
    if (!g_open.list) {
        g_open.list = new ListWindow(bench::session());
        g_open.list->show();
    }
    ListWindow* w = g_open.list;
    namespace names = listwin::names;
    w->findChild<ui::ComboBox*>(names::kTabChooser)->setCurrentIndex(Home);
    w->findChild<QRadioButton*>(listFormat ? names::kListFormat : names::kTableFormat)->setChecked(true);
    w->findChild<QRadioButton*>(names::kGivenPeriod)->setChecked(true);
    w->findChild<QLineEdit*>(names::kFromDate)->setText(from);
    w->findChild<QLineEdit*>(names::kToDate)->setText(to);
    // Lets the control changes take effect before a benchmark extracts.
    QApplication::processEvents();
    return w;
}

// Text as an input method commits it.
void commitText(QWidget* target, const QString& text) {
    // Sent synchronously, so the widget handles the commit as input-method text, not as a setText,
    // before the call returns.
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(target, &e);
}

ui::FlexGrid* grid(ListWindow* w) { return w->findChild<ui::FlexGrid*>(listwin::names::kGrid); }

// Inclusive text bounds, as the list window's given period takes them.
struct Bounds {
    QString from, to;
};
// The previous whole month. The upper bound is always that month followed by "31": a last day of
// 20240315 gives 20240201 to 20240231, which as an inclusive text bound still covers every day of
// February.
Bounds lastWholeMonth(const Size& s) {
    const QDate d = lastDay(*programLedger(s));
    const QDate first = QDate(d.year(), d.month(), 1).addMonths(-1);
    return {dayText(first), dayText(first).left(6) + QStringLiteral("31")};
}
// The calendar year before the last entry's year.
Bounds lastWholeYear(const Size& s) {
    const QString y = QString::number(lastDay(*programLedger(s)).year() - 1);
    return {y + QStringLiteral("0101"), y + QStringLiteral("1231")};
}

// The correction window on the home tab, the largest.
CorrectionWindow* correctionWindow(const Size& s) {
    // Makes sure the main window is on the home tab, then opens the correction window once and
    // reuses it.
    if (!mainWindow(s, Home)) return nullptr;
    if (!g_open.correction) {
        g_open.correction = new CorrectionWindow(bench::session());
        g_open.correction->show();
        QApplication::processEvents();
    }
    return g_open.correction;
}

// Moves the scroll bar through the given positions in turn.
void scrollThrough(benchmark::State& st, const Size& s, const std::function<std::vector<int>(int max)>& stops) {
    // The stops are computed from the bar's maximum. The bar is set to the last stop before the
    // loop, so even the first timed move changes position. For example, with a maximum of 999999
    // the one-step stops are 500000 and 499999, visited in turn.
    CorrectionWindow* w = correctionWindow(s);
    if (!w) return st.SkipWithError("the correction window did not open");
    auto* bar = w->findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    const std::vector<int> at = stops(bar->maximum());
    bar->setValue(at.back());
    size_t k = 0;
    for (auto _ : st) bar->setValue(at[k++ % at.size()]);
    // Reported as the bar's maximum plus one.
    st.counters["entries"] = bar->maximum() + 1;
}

// Until every row is in the grid, as the user's idle moments read them.
void readToTheEnd(ListWindow* w) {
    while (!w->listComplete()) QApplication::processEvents();
}

// The whole extraction, from "データ抽出" to its last row.
void extract(benchmark::State& st, ListWindow* w) {
    // Each round times both the extraction and the reading of every row to the end.
    if (!w) return st.SkipWithError("the list window did not open");
    for (auto _ : st) {
        w->extract();
        readToTheEnd(w);
    }
    st.counters["rows"] = grid(w)->rowCount();
}

// From "データ抽出" to its first screen drawn.
void firstScreen(benchmark::State& st, ListWindow* w) {
    // Only the extraction and one repaint are timed. The rest is read while paused, so each round
    // starts from a complete list.
    if (!w) return st.SkipWithError("the list window did not open");
    int shown = 0;
    for (auto _ : st) {
        w->extract();
        grid(w)->viewport()->repaint();
        // The rows present when the first screen was drawn, not the final count.
        shown = grid(w)->rowCount();
        st.PauseTiming();
        readToTheEnd(w);
        st.ResumeTiming();
    }
    st.counters["rows"] = shown;
}

} // namespace

void closeWindows() {
    // Deleted in reverse order of dependence: the correction and list windows before the main
    // window. The session's connection is then cleared, so the next mainWindow call reopens
    // everything.
    delete g_open.correction;
    delete g_open.list;
    delete g_open.main;
    g_open = {};
    bench::session().replace(nullptr);
}

void addWindowBenchmarks() {
    // One benchmark body per tab. Each round rebuilds the same tab's panel on the open main
    // window.
    auto panel = [](int tab) {
        return [tab](benchmark::State& st, const Size& s) {
            MainWindow* f = mainWindow(s, tab);
            if (!f) return st.SkipWithError("the main window did not open");
            for (auto _ : st) f->rebuildTotals();
        };
    };
    add("main: totals panel, monthly closing", 5, panel(Work));
    add("main: totals panel, all time (home tab)", 2, panel(Home));
    add("main: totals panel, since clear marker", 2, panel(Pocket));

    // Opening the ledger (with its check) and building and showing MainWindow.
    add("main: start-up, in this process", 60, [](benchmark::State& st, const Size& s) {
        // Starts from no windows. Each round clears the session's connection before opening, so
        // every open starts with no ledger open, and the window is deleted outside the timing.
        closeWindows();
        useLedger(s);
        for (auto _ : st) {
            bench::session().replace(nullptr);
            MainWindow* f = MainWindow::open(bench::session());
            QApplication::processEvents();
            st.PauseTiming();
            if (!f) st.SkipWithError("the main window did not open");
            delete f;
            st.ResumeTiming();
        }
        // Closed again, so the next benchmark opens its own main window.
        closeWindows();
    });

    // Into a tab of its own, so that the entries it adds leave the other
    // benchmarks' tabs as generated; the index they go into is the same.
    add("main: register 15 rows, durable commit", 10, [](benchmark::State& st, const Size& s) {
        // The windows are closed, so only this connection writes. Each round's rows are committed
        // by registerEntryRows.
        closeWindows();
        useLedger(s);
        db::Connection& c = bench::session().connection();
        const QString tab = QStringLiteral("登録の計測");
        QStringList categories;
        // Row i takes categories[i], so the home tab needs at least fifteen ordinary categories.
        for (db::Recordset r = c.query(sql::kSelectOrdinaryCategories, {kHomeTab}); !r.eof(); r.moveNext())
            categories << r.text(0);
        const QString date = dayText(lastDay(c));
        int fresh = 0;
        for (auto _ : st) {
            // Known purposes (from the first round on) and new ones, alternately.
            QList<store::EntryRow> rows;
            // Even rows reuse スーパー. Odd rows take purposes numbered across rounds, so each round
            // adds seven new ones.
            for (int i = 0; i < 15; ++i)
                rows.append({categories[i], i % 2 ? QStringLiteral("新しい用途%1").arg(++fresh) : QStringLiteral("スーパー"),
                             QStringLiteral("1,200")});
            if (!store::registerEntryRows(c, date, tab, QTime(12, 0), rows))
                st.SkipWithError("the rows were refused");
        }
    });

    add("main: purpose list among 10,000", 5, [](benchmark::State& st, const Size& s) {
        MainWindow* f = mainWindow(s, Home);
        if (!f) return st.SkipWithError("the main window did not open");
        // The category popup is filled first so that kBigPoolCategory can be chosen. Only the
        // filling of the purpose popup is timed.
        ui::ComboBox* category = f->entries()->category(0);
        emit category->aboutToShowPopup();
        category->setCurrentIndex(category->findText(kBigPoolCategory));
        ui::ComboBox* purposes = f->entries()->purpose(0);
        for (auto _ : st) emit purposes->aboutToShowPopup();
        st.counters["items"] = purposes->count();
    });

    // Typing a purpose's first letter: the category's remembered purposes
    // read and matched, and the list of completions shown. Once per category
    // and rebuild of the panel; the next keys only match.
    add("main: purpose completions, first key among 10,000", 50, [](benchmark::State& st, const Size& s) {
        // Each round resets the rows and chooses the category again, untimed, so the timed key is
        // always a first key for that category.
        MainWindow* f = mainWindow(s, Home);
        if (!f) return st.SkipWithError("the main window did not open");
        EntryRows* rows = f->entries();
        for (auto _ : st) {
            st.PauseTiming();
            rows->reset();
            emit rows->category(0)->aboutToShowPopup();
            rows->category(0)->setCurrentIndex(rows->category(0)->findText(kBigPoolCategory));
            st.ResumeTiming();
            commitText(rows->purpose(0)->lineEdit(), QStringLiteral("す"));
        }
        st.counters["offered"] = rows->completer(0)->completionModel()->rowCount();
    });
    // Set up once. Each round puts the line back to the one-letter text outside the timing and
    // times the next keys committed after it.
    add("main: purpose completions, a next key", 5, [](benchmark::State& st, const Size& s) {
        MainWindow* f = mainWindow(s, Home);
        if (!f) return st.SkipWithError("the main window did not open");
        EntryRows* rows = f->entries();
        rows->reset();
        emit rows->category(0)->aboutToShowPopup();
        rows->category(0)->setCurrentIndex(rows->category(0)->findText(kBigPoolCategory));
        QLineEdit* line = rows->purpose(0)->lineEdit();
        commitText(line, QStringLiteral("す"));
        for (auto _ : st) {
            st.PauseTiming();
            line->setText(QStringLiteral("す"));
            st.ResumeTiming();
            commitText(line, QStringLiteral("ｰﾊﾟｰ1"));
        }
        st.counters["offered"] = rows->completer(0)->completionModel()->rowCount();
    });

    add("list: extract a month, list format", 20, [](benchmark::State& st, const Size& s) {
        const Bounds b = lastWholeMonth(s);
        extract(st, listWindow(s, true, b.from, b.to));
    });
    add("list: a year's first screen, list format", 16, [](benchmark::State& st, const Size& s) {
        const Bounds b = lastWholeYear(s);
        firstScreen(st, listWindow(s, true, b.from, b.to));
    });
    add("list: a whole year, list format", 50, [](benchmark::State& st, const Size& s) {
        const Bounds b = lastWholeYear(s);
        extract(st, listWindow(s, true, b.from, b.to));
    });
    add("list: a year's first screen, table format", 16, [](benchmark::State& st, const Size& s) {
        const Bounds b = lastWholeYear(s);
        firstScreen(st, listWindow(s, false, b.from, b.to));
    });
    add("list: a whole year, table format", 50, [](benchmark::State& st, const Size& s) {
        const Bounds b = lastWholeYear(s);
        extract(st, listWindow(s, false, b.from, b.to));
    });
    // Extracted and completed once. Only the save is timed, and it writes over the same year.csv
    // in the program folder each round.
    add("list: CSV of a year, list format", 100, [](benchmark::State& st, const Size& s) {
        const Bounds b = lastWholeYear(s);
        ListWindow* w = listWindow(s, true, b.from, b.to);
        if (!w) return st.SkipWithError("the list window did not open");
        w->extract();
        w->completeList();
        const QString path = QDir(programFolder(s)).filePath(QStringLiteral("year.csv"));
        for (auto _ : st)
            if (!listwin::saveCsv(*grid(w)->gridModel(), path).ok) st.SkipWithError("the file was not written");
        st.counters["rows"] = grid(w)->rowCount();
    });

    // The sums' query and the three charts built and shown, as "グラフ" does for a year.
    add("list: charts of a year", 100, [](benchmark::State& st, const Size& s) {
        // A new chart window is built and shown each round. Deleting it is untimed, and the
        // counter keeps the bucket count of the last round.
        if (!mainWindow(s, Home)) return st.SkipWithError("the main window did not open");
        const Bounds b = lastWholeYear(s);
        int buckets = 0;
        for (auto _ : st) {
            auto* w = new ChartWindow(bench::session(), kHomeTab, QString(), b.from, b.to);
            w->show();
            QApplication::processEvents();
            buckets = int(w->sums().buckets.size());
            st.PauseTiming();
            delete w;
            st.ResumeTiming();
        }
        st.counters["months"] = buckets;
    });

    // A separate window per round, apart from the one correctionWindow keeps open. Its deletion is
    // untimed.
    add("correction: open on the largest tab", 5, [](benchmark::State& st, const Size& s) {
        if (!mainWindow(s, Home)) return st.SkipWithError("the main window did not open");
        for (auto _ : st) {
            auto* w = new CorrectionWindow(bench::session());
            w->show();
            QApplication::processEvents();
            st.PauseTiming();
            delete w;
            st.ResumeTiming();
        }
    });
    add("correction: one step, mid-tab", 2, [](benchmark::State& st, const Size& s) {
        // Alternates between two neighbouring positions in the middle.
        scrollThrough(st, s, [](int max) { return std::vector<int>{max / 2 + 1, max / 2}; });
    });
    add("correction: one page, mid-tab", 2, [](benchmark::State& st, const Size& s) {
        // Fourteen positions apart, counted here as one page.
        scrollThrough(st, s, [](int max) { return std::vector<int>{max / 2 + 14, max / 2}; });
    });
    // Middle, end, start and around again, so every move crosses a large distance.
    add("correction: far jumps (middle, end, start)", 20, [](benchmark::State& st, const Size& s) {
        scrollThrough(st, s, [](int max) { return std::vector<int>{max / 2, max, 0}; });
    });
    // "日付へ移動" as the user uses it: a date typed, Enter, the rows shown;
    // in turn a date five years back, one near the start and last month's.
    add("correction: move to a date (日付へ移動)", 20, [](benchmark::State& st, const Size& s) {
        CorrectionWindow* w = correctionWindow(s);
        if (!w) return st.SkipWithError("the correction window did not open");
        auto* box = w->findChild<QLineEdit*>(QLatin1String(correct::names::kDateJumpBox));
        auto* bar = w->findChild<QScrollBar*>(QLatin1String(correct::names::kScrollBar));
        const QDate last = lastDay(*programLedger(s));
        // The three dates are five years back, nine and a half years back, and a month back from
        // the last day, cycled in that order.
        const QStringList dates = {dayText(last.addYears(-5)), dayText(last.addYears(-9).addMonths(-6)),
                                   dayText(last.addMonths(-1))};
        size_t k = 0;
        for (auto _ : st) {
            box->setText(dates[int(k++ % size_t(dates.size()))]);
            w->jumpToDate();
        }
        // The bar's position after the last jump.
        st.counters["position"] = bar->value();
    });
}

} // namespace bench
