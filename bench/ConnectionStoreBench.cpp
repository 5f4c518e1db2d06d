/*
 * Times two ways the engine uses the shared store of kConnections records: reading them all with
 * LoadSettings, and saving each one with SaveConnection. Each iteration opens a fresh TBenchEngine
 * over the store that PopulateStore filled once. Opening and closing it run with the timer paused,
 * so only the load or the saves are measured.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "BenchConnections.h"
#include "BenchEnvironment.h"
#include "engine/Orlith.h"
#include "store/SettingsStore.h"

namespace orlith {
namespace {

using bench::kConnections;
using bench::PopulateStore;
using bench::TBenchEngine;

void BM_LoadSettings(benchmark::State& state) {
    PopulateStore();
    for (auto _ : state) {
        // Opening the store and building the engine stay out of the time.
        state.PauseTiming();
        auto store = std::make_unique<TBenchEngine>();
        state.ResumeTiming();
        store->Engine->LoadSettings({});
        state.PauseTiming();
        // The count check runs untimed, and a short load marks the run as failed instead of
        // reporting a fast one.
        if (store->Engine->Table().ConnectionCount() != kConnections)
            state.SkipWithError("not every connection loaded");
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kConnections);
}
BENCHMARK(BM_LoadSettings)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// One transaction per call, as every change in the program saves its one record.
void BM_SaveEachConnection(benchmark::State& state) {
    PopulateStore();
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<TBenchEngine>();
        store->Engine->LoadSettings({});
        if (store->Engine->Table().ConnectionCount() != kConnections)
            state.SkipWithError("not every connection loaded");
        state.ResumeTiming();
        // The saves are timed after a full untimed load, so each index from 0 to kConnections - 1
        // names a loaded connection.
        for (std::int32_t i = 0; i < kConnections; ++i) store->Engine->SaveConnection(i);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kConnections);
}
BENCHMARK(BM_SaveEachConnection)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orlith

BENCHMARK_MAIN();
