// The year at a glance: the month summary from the kept sums, and a year of
// the list written to PDF.
#include "bench/BenchLedger.h"
#include "bench/Registry.h"
#include "listwin/ListFormat.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridPages.h"
#include "store/MonthSums.h"
#include "store/Session.h"
#include <QBuffer>
#include <QPdfWriter>

namespace bench {

namespace {

// Ten years ending on the ledger's last day, as the list's given period.
void tenYears(benchmark::State& st, const Size& s, const QString& tab) {
    std::shared_ptr<db::Connection> c = ledger(s);
    const QDate last = lastDay(*c);
    const QString from = dayText(last.addYears(-10).addDays(1)), to = dayText(last);
    int months = 0;
    for (auto _ : st) months = int(store::monthSums(*c, tab, QString(), from, to).months.size());
    st.counters["months"] = months;
}

} // namespace

void addYearBenchmarks() {
    add("year: month summary of ten years, calendar months", 5,
        [](benchmark::State& st, const Size& s) { tenYears(st, s, kHomeTab); });
    // Every month is cut at the closing day 25: seven days a month are read from the entries.
    add("year: month summary of ten years, closing day 25", 0,
        [](benchmark::State& st, const Size& s) { tenYears(st, s, kWorkTab); });

    // The pages of the last whole year's list (about 60,000 rows at 1M) into a PDF in memory.
    add("year: a year's list to PDF", 5000, [](benchmark::State& st, const Size& s) {
        std::shared_ptr<db::Connection> c = ledger(s);
        const QString year = QString::number(lastDay(*c).year() - 1);
        ui::FlexGrid grid(2, 2, 1, 1);
        store::Session session(c);
        listwin::startList(grid, session, kHomeTab, QString(), {year + QStringLiteral("0101"), year + QStringLiteral("1231")})
            ->feedAll();
        qint64 bytes = 0;
        int pages = 0;
        for (auto _ : st) {
            QBuffer out;
            out.open(QIODevice::WriteOnly);
            QPdfWriter writer(&out);
            writer.setResolution(600);
            ui::GridPages source(grid);
            writer.setPageLayout(ui::pageLayoutFor(source));
            int total = 0;
            if (ui::paintPages(writer, source, {QStringLiteral("一覧表示　リスト形式"), QStringLiteral("タブ：家計")},
                               [&](int, int n) { total = n; return true; }) != ui::PrintResult::Done)
                st.SkipWithError("the pages were not painted");
            out.close();
            bytes = out.size();
            pages = total;
        }
        st.counters["rows"] = grid.rowCount();
        st.counters["pages"] = pages;
        st.counters["MB"] = double(bytes) / 1e6;
    });
}

} // namespace bench
