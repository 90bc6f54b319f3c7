// Statement import at scale: a 10,000-line card statement read, matched
// against the home tab and shown in the 明細取込 window; then registered.
#include "bench/BenchLedger.h"
#include "bench/Ledgers.h"
#include "bench/Registry.h"
#include "importwin/StatementImportWindow.h"
#include "importwin/StatementPreviewModel.h"
#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "platform/ui/Clock.h"
#include "platform/ui/MainHost.h"
#include "platform/ui/Program.h"
#include "statements/Statement.h"
#include "store/Session.h"
#include "store/Cp932.h"
#include "store/StatementImport.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <random>

namespace bench {

namespace {

constexpr int kLines = 10000;

// The main window as the import window sees it: the home tab.
class HomeHost : public ui::MainHost {
public:
    QWidget* window() override { return nullptr; }
    int left() const override { return 0; }
    int top() const override { return 0; }
    QString currentTab() const override { return tab; }
    void setMainEnabled(bool) override {}
    void rebuildTotals() override {}
    void reload(bool) override {}
    QString tab = kHomeTab;
};

qint64 residentKiB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// Two months of card lines up to the ledger's last day: one in five copies an
// entry of the home tab (its purpose and amount, a day or two off), the rest
// shops of a few hundred names and amounts of their own. Code page 932.
QString writeStatement(const Size& s, db::Connection& c) {
    const QString path = QDir(programFolder(s)).filePath(QStringLiteral("statement-10000.csv"));
    if (QFile::exists(path)) return path;
    const QDate last = lastDay(c);
    const QDate first = last.addDays(-60);
    struct Copy { QString date, text, amount; };
    std::vector<Copy> entries;
    db::Rows rows(c, QStringLiteral("SELECT 日付,用途,金額 FROM データ WHERE タブ = ? AND 日付 >= ? AND 日付 <= ?"),
                  {kHomeTab, dayText(first), dayText(last)});
    while (rows.next()) entries.push_back({rows.text(0), rows.text(1), rows.text(2)});
    std::mt19937 random(23);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    QString text = QStringLiteral("ご利用者,山田 太郎 様\r\nご利用日,ご利用店名,ご利用金額,支払区分\r\n");
    for (int i = 0; i < kLines; ++i) {
        QString date, shop, amount;
        if (!entries.empty() && i % 5 == 0) {
            const Copy& e = entries[size_t(pick(int(entries.size())))];
            date = QDate::fromString(e.date, QStringLiteral("yyyyMMdd")).addDays(pick(5) - 2).toString(QStringLiteral("yyyy/MM/dd"));
            shop = e.text;
            amount = e.amount;
        } else {
            date = first.addDays(pick(61)).toString(QStringLiteral("yyyy/MM/dd"));
            shop = QStringLiteral("ｼｮｯﾌﾟ%1 店").arg(pick(400));
            amount = QString::number(100 + pick(30000));
        }
        text += QStringLiteral("%1,%2,\"%3\",１回\r\n").arg(date, shop, amount);
    }
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(store::toCp932(text));
    return path;
}

HomeHost g_host;

void useLedger(const Size& s) {
    closeWindows();
    auto c = programLedger(s);
    bench::session().replace(c);
    ui::Program::setFolder(programFolder(s));
    ui::Clock::set(QDateTime(lastDay(*c), QTime(12, 0)));
    ui::MainHost::setCurrent(&g_host);
}

} // namespace

void addStatementBenchmarks() {
    add("import: 10,000-line statement read, matched, shown", 300, [](benchmark::State& st, const Size& s) {
        useLedger(s);
        const QString path = writeStatement(s, bench::session().connection());
        // Memory as the first reading in the process takes it; later rounds reuse it.
        static qint64 moreKiB = -1;
        const qint64 before = residentKiB();
        auto* w = new StatementImportWindow(bench::session());
        w->show();
        QApplication::processEvents();
        for (auto _ : st) {
            w->readFile(path);
            QApplication::processEvents();
            if (moreKiB < 0) moreKiB = residentKiB() - before;
        }
        st.counters["rows"] = w->model()->rowCount();
        int recorded = 0;
        for (const statements::PreviewRow& r : w->model()->rows()) recorded += r.match.state == store::LineState::Recorded;
        st.counters["recorded"] = recorded;
        st.counters["moreKiB"] = double(moreKiB);
        delete w;
        ui::MainHost::setCurrent(nullptr);
    });
    // Into a tab of its own, so that the other benchmarks' tabs stay as generated.
    add("import: register 10,000 lines, durable commit", 500, [](benchmark::State& st, const Size& s) {
        useLedger(s);
        statements::Statement statement;
        if (statements::readStatementFile(writeStatement(s, bench::session().connection()), statement))
            return st.SkipWithError("the statement did not read");
        QList<store::ImportLine> lines;
        const QList<int> occ = store::occurrences(statements::linesOf(statement.rows));
        for (int i = 0; i < statement.rows.size(); ++i) {
            const statements::Row& r = statement.rows[i];
            lines << store::ImportLine{{r.date, r.text, r.amount}, QStringLiteral("食費"), occ[i]};
        }
        int round = 0;
        for (auto _ : st) {
            if (!store::registerImportLines(bench::session().connection(), QStringLiteral("明細の計測"), QStringLiteral("計測%1").arg(++round),
                                           lines, QTime(12, 0)))
                st.SkipWithError("the lines were refused");
        }
        ui::MainHost::setCurrent(nullptr);
    });
}

} // namespace bench
