#pragma once
#include "bench/Ledgers.h"
#include <benchmark/benchmark.h>
#include <functional>
#include <string>

// Benchmarks are registered as "what/size" for every generated ledger, each
// with the target it must meet on the 1M ledger, for the closing table.
namespace bench {

using Body = std::function<void(benchmark::State&, const Size&)>;

void add(const std::string& what, double targetMs, Body body);
void registerAll();

// The closing table: one line per benchmark, one column per ledger size.
// Progress goes to standard error, the tables to standard output.
class TableReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context& context) override;
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;
};

// The engine's plans for the hot statements on the largest ledger.
void explainPlans(const Size& s);

// Defined beside the benchmarks of each area.
void addEngineBenchmarks();
void addWindowBenchmarks();
void addHistorySearchBenchmarks();
void addYearBenchmarks();
void addStatementBenchmarks();
void addPlanBenchmarks();
// Closes the windows the benchmarks opened and drops the shared connection.
void closeWindows();

} // namespace bench
