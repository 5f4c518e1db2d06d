#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "BenchEnvironment.h"
#include "BenchImportFile.h"
#include "engine/ConnectionImport.h"
#include "engine/Orlith.h"
#include "store/SettingsStore.h"

namespace orlith {
namespace {

using bench::TBenchEngine;
using bench::TBenchHome;
using bench::WriteImportFile;

// Times the import alone, or with closing the store too: what the import wrote and the
// store has not yet copied from its WAL into the main file is copied then.
// The argument is the number of lines: 10 000 to 100 000, to show the time grows in step
// with the lines.
void RunImports(benchmark::State& state, bool timeClose) {
    const auto lines = static_cast<std::int32_t>(state.range(0));
    std::int32_t imported = 0;
    std::int32_t rejected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto home = std::make_unique<TBenchHome>();
        const auto file = WriteImportFile(home->Root, lines);
        auto store = std::make_unique<TBenchEngine>();
        store->Engine->LoadSettings({});
        state.ResumeTiming();
        const TImportResult result = ImportConnections(*store->Engine, file.string());
        if (timeClose) store.reset();
        state.PauseTiming();
        imported = result.Counts.Imported;
        rejected = result.Counts.Rejected;
        if (imported + rejected != lines || !result.ErrorFileWritten)
            state.SkipWithError("unexpected import outcome");
        store.reset();
        home.reset();
        state.ResumeTiming();
    }
    state.counters["imported"] = imported;
    state.counters["rejected"] = rejected;
    state.SetItemsProcessed(state.iterations() * lines);
}

void BM_ImportConnections(benchmark::State& state) {
    RunImports(state, false);
}
BENCHMARK(BM_ImportConnections)
    ->Arg(10'000)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportConnections)
    ->Arg(100'000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_ImportConnectionsThenClose(benchmark::State& state) {
    RunImports(state, true);
}
BENCHMARK(BM_ImportConnectionsThenClose)
    ->Arg(10'000)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orlith

BENCHMARK_MAIN();
