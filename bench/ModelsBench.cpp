#include <benchmark/benchmark.h>

#include <QSignalSpy>
#include <memory>
#include <random>
#include <string>

#include "BenchConnections.h"
#include "BenchEnvironment.h"
#include "models/ConnectionListModel.h"
#include "models/EventDayModel.h"
#include "models/ModelsView.h"

namespace orlith {
namespace {

using bench::kConnections;
using bench::PopulateStore;
using bench::TBenchEngine;

const TDateTime kDay = EncodeDateTime({2026, 12, 16});
constexpr std::int32_t kBigDay = 1'000'000;
constexpr std::int32_t kSmallDay = 10;

// The engine as the window holds it: both models told of every change.
struct TModelledEngine {
    TModelledEngine() {
        Store.Engine->LoadSettings({});
        List = std::make_unique<TConnectionListModel>(*Store.Engine);
        Day = std::make_unique<TEventDayModel>(*Store.Engine);
        Models.Attach(*List, *Day, Window);
    }

    TMainView Window;
    TModelsView Models;
    TBenchEngine Store{&Models};
    std::unique_ptr<TConnectionListModel> List;
    std::unique_ptr<TEventDayModel> Day;
};

// Connection 0 gets a day of a million events, connection 1 one of ten, written once
// as checks write them.
void WriteDays() {
    static const bool written = [] {
        TModelledEngine m;
        TOrlith& engine = *m.Store.Engine;
        const TFixedClock clock(kDay + 0.5);
        TBusyFlags busy;
        TEventStore events(
            {engine.Folders(), m.Store.Key, busy, m.Store.Dialog, m.Store.Pump, clock});
        for (const auto& [connection, count] : {std::pair{0, kBigDay}, std::pair{1, kSmallDay}}) {
            events.BeginAppend(engine.Table().GetConnectionID(connection), clock.Now());
            for (std::int32_t n = 0; n < count; ++n)
                events.AppendEvent('A', "wpub/incoming/file" + std::to_string(n) + ".tar.gz",
                                   std::to_string(n * 17), "46372.50000000");
            if (!events.FinishAppend(true) || !events.CommitAfterCheck()) return false;
        }
        return true;
    }();
    if (!written) throw std::runtime_error("writing the days failed");
}

// The whole table into the list model: one reset, no notice per row.
void BM_LoadConnectionsIntoListModel(benchmark::State& state) {
    PopulateStore();
    for (auto _ : state) {
        state.PauseTiming();
        TModelledEngine m;
        QSignalSpy resets(m.List.get(), &QAbstractItemModel::modelReset);
        QSignalSpy inserts(m.List.get(), &QAbstractItemModel::rowsInserted);
        state.ResumeTiming();
        m.Store.Engine->LoadSettings({});
        state.PauseTiming();
        if (m.List->rowCount() != kConnections || resets.count() != 1 || inserts.count() != 0)
            state.SkipWithError("not one reset into every row");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kConnections);
}
BENCHMARK(BM_LoadConnectionsIntoListModel)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// Showing a day and reading the rows that both days have, so only the opening differs;
// the argument is the connection.
void BM_OpenDay(benchmark::State& state) {
    PopulateStore();
    WriteDays();
    TModelledEngine m;
    TOrlith& engine = *m.Store.Engine;
    const auto connection = static_cast<std::int32_t>(state.range(0));
    engine.SelectConnectionQuietly(connection);
    const int expected = connection == 0 ? kBigDay : kSmallDay;
    for (auto _ : state) {
        engine.ShowEventDay(kDay);
        m.Day->SetViewport(0, 30);
        for (int row = 0; row < kSmallDay; ++row)
            benchmark::DoNotOptimize(m.Day->data(m.Day->index(row, 3)));
        if (m.Day->rowCount() != expected) state.SkipWithError("the day's rows are missing");
    }
}
BENCHMARK(BM_OpenDay)->Arg(1)->Arg(0)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// One row far from the last one read, as a jump of the scroll bar asks for it.
void BM_RandomRow(benchmark::State& state) {
    PopulateStore();
    WriteDays();
    TModelledEngine m;
    m.Store.Engine->SelectConnectionQuietly(0);
    m.Store.Engine->ShowEventDay(kDay);
    std::mt19937 random(42);
    std::uniform_int_distribution<int> rows(0, kBigDay - 1);
    for (auto _ : state) {
        const int row = rows(random);
        m.Day->SetViewport(row, 30);
        benchmark::DoNotOptimize(m.Day->data(m.Day->index(row, 3)));
    }
    if (m.Day->CachedRows() > 31) state.SkipWithError("rows out of view kept their text");
}
BENCHMARK(BM_RandomRow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orlith

BENCHMARK_MAIN();
