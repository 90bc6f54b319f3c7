// kichoroku-bench [--ledgers=DIR] [--sizes=10k,100k,1M,10M] [--explain | --startup=SIZE] [benchmark options]
// Runs every benchmark against each generated ledger of the chosen sizes
// (10k, 100k and 1M unless --sizes says) found in DIR (default
// $KICHOROKU_BENCH_LEDGERS): 10k.mdb, 100k.mdb, 1M.mdb, 10M.mdb. --explain prints the
// query plans of the hot statements; --startup=1M measures a start of the
// program on that ledger in this fresh process, and its peak memory (with
// --backup-day, on a day whose backup is still to be taken); --backup=1M
// measures backups and the registrations made during one.
#include "bench/BackupProbe.h"
#include "bench/Registry.h"
#include "bench/StartupProbe.h"
#include "platform/ui/AppSetup.h"
#include "platform/ui/MessageBox.h"
#include <QApplication>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace bench {

namespace {

struct Line {
    double targetMs;
    std::map<std::string, std::pair<double, double>> ms;  // real and CPU, by size label
};
std::vector<std::string> g_order;
std::map<std::string, Line> g_lines;
double g_load = 0;

} // namespace

void add(const std::string& what, double targetMs, Body body) {
    g_order.push_back(what);
    g_lines[what].targetMs = targetMs;
    for (const Size& s : sizes()) {
        if (!QFileInfo::exists(ledgerPath(s))) continue;
        benchmark::RegisterBenchmark((what + "/" + s.label.toStdString()).c_str(),
                                     [body, s](benchmark::State& st) { body(st, s); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            // The machine may be shared: the best of three runs is the figure.
            ->Repetitions(3)
            ->ReportAggregatesOnly()
            ->ComputeStatistics("min", [](const std::vector<double>& v) {
                return *std::min_element(v.begin(), v.end());
            });
    }
}

bool TableReporter::ReportContext(const Context& context) {
    const auto& load = context.cpu_info.load_avg;
    g_load = load.empty() ? 0.0 : load[0];
    std::fprintf(stderr, "%d CPUs, load average %.2f at the start\n", context.cpu_info.num_cpus, g_load);
    return true;
}

void TableReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& r : runs) {
        if (r.error_occurred || r.run_type != Run::RT_Aggregate || r.aggregate_name != "min") continue;
        const std::string name = r.run_name.function_name;  // "what/size"
        const auto slash = name.rfind('/');
        auto it = g_lines.find(name.substr(0, slash));
        if (it == g_lines.end()) continue;
        const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
        const std::pair<double, double> ms = {r.GetAdjustedRealTime() * toMs, r.GetAdjustedCPUTime() * toMs};
        it->second.ms[name.substr(slash + 1)] = ms;
        std::string counters;
        for (const auto& [key, counter] : r.counters)
            counters += " " + key + "=" + std::to_string(static_cast<long long>(counter.value));
        std::fprintf(stderr, "  %-56s %10.3f ms (CPU %.3f)%s\n", name.c_str(), ms.first, ms.second, counters.c_str());
    }
    for (const Run& r : runs)
        if (r.error_occurred)
            std::fprintf(stderr, "  %s: %s\n", r.run_name.function_name.c_str(), r.error_message.c_str());
}

void TableReporter::Finalize() {
    // Wall-clock time is what the user waits; CPU time shows what a busy
    // machine added to it.
    std::printf("\n(load average %.2f when the benchmarks began)\n", g_load);
    for (const bool cpu : {false, true}) {
        std::printf("\n%-46s", cpu ? "CPU time, ms" : "wall-clock time, ms (best of 3)");
        for (const Size& s : sizes()) std::printf("%10s", s.label.toUtf8().constData());
        std::printf("%10s\n", "target");
        for (const std::string& what : g_order) {
            const Line& l = g_lines[what];
            if (l.ms.empty()) continue;
            std::printf("%-46s", what.c_str());
            for (const Size& s : sizes()) {
                auto it = l.ms.find(s.label.toStdString());
                if (it == l.ms.end()) std::printf("%10s", "-");
                else std::printf("%10.3f", cpu ? it->second.second : it->second.first);
            }
            std::printf("%10s\n", l.targetMs > 0 ? ("< " + QString::number(l.targetMs).toStdString()).c_str() : "");
        }
    }
    std::fflush(stdout);
}

void registerAll() {
    addEngineBenchmarks();
    addWindowBenchmarks();
    addHistorySearchBenchmarks();
    addYearBenchmarks();
    addStatementBenchmarks();
    addPlanBenchmarks();
}

} // namespace bench

int main(int argc, char** argv) {
    QString folder = qEnvironmentVariable("KICHOROKU_BENCH_LEDGERS");
    bool explain = false;
    const char* startup = nullptr;
    const char* backup = nullptr;
    bool backupDay = false;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--ledgers=", 10) == 0) folder = QString::fromLocal8Bit(argv[i] + 10);
        else if (std::strcmp(argv[i], "--explain") == 0) explain = true;
        else if (std::strncmp(argv[i], "--sizes=", 8) == 0)
            bench::chooseSizes(QString::fromLocal8Bit(argv[i] + 8).split(QLatin1Char(','), Qt::SkipEmptyParts));
        else if (std::strncmp(argv[i], "--startup=", 10) == 0) startup = argv[i] + 10;
        else if (std::strcmp(argv[i], "--backup-day") == 0) backupDay = true;
        else if (std::strncmp(argv[i], "--backup=", 9) == 0) backup = argv[i] + 9;
        else rest.push_back(argv[i]);
    }
    int restc = int(rest.size());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    bench::setLedgerFolder(folder);
    // A fresh process: start-up time and peak memory of the program's own start.
    if (startup) return bench::probeStartup(QString::fromLocal8Bit(startup), argc, argv, backupDay);
    if (backup) return bench::probeBackup(QString::fromLocal8Bit(backup), argc, argv);

    if (std::none_of(bench::sizes().begin(), bench::sizes().end(),
                     [](const bench::Size& s) { return QFileInfo::exists(bench::ledgerPath(s)); })) {
        std::fprintf(stderr, "no ledgers in '%s': make them with kichoroku-genledger (scripts/run-bench.sh does)\n",
                     folder.toLocal8Bit().constData());
        return 1;
    }
    QApplication app(argc, argv);
    ui::setUpApplication(app);
    ui::MessageBox::setUnattended(true);
    if (explain) {
        for (auto s = bench::sizes().rbegin(); s != bench::sizes().rend(); ++s)
            if (QFileInfo::exists(bench::ledgerPath(*s))) {
                bench::explainPlans(*s);
                break;
            }
        bench::removeProgramFolders();
        return 0;
    }
    benchmark::Initialize(&restc, rest.data());
    bench::registerAll();
    bench::TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::closeWindows();
    bench::removeProgramFolders();
    benchmark::Shutdown();
    return 0;
}
