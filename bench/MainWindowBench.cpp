#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <memory>

#include "BenchConnections.h"
#include "BenchEnvironment.h"
#include "BenchWindow.h"
#include "ui/main/ConnectionListView.h"

namespace orlith {
namespace {

// The main window over a store of its own holding this many connections, shown on the
// offscreen platform as the program shows it.
struct TBenchWindow : bench::TWindowParts {
    explicit TBenchWindow(std::int32_t count) {
        if (!bench::WriteConnections(Store, count)) throw std::runtime_error("store not written");
        List = std::make_unique<TConnectionListModel>(*Store.Engine);
        Day = std::make_unique<TEventDayModel>(*Store.Engine);
        BuildWindow(*Store.Engine, *List, *Day);
        Window->show();
        QApplication::processEvents();
    }
    ~TBenchWindow() { Models.Detach(); }

    // The table comes into the shown list through the models' notices.
    void Load() {
        Store.Engine->LoadSettings({});
        QApplication::processEvents();
    }

    bench::TBenchHome Home;
    bench::TBenchEngine Store{&Models};
    std::unique_ptr<TConnectionListModel> List;
    std::unique_ptr<TEventDayModel> Day;
};

// The whole table into the list, then the list scrolled from top to bottom a page at a
// time, each page painted.
void BM_LoadAndScrollConnectionList(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    int pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TBenchWindow w(count);
        state.ResumeTiming();
        w.Load();
        QScrollBar& scroll = *w.Window->ConnectionList().verticalScrollBar();
        pages = 0;
        for (int at = 0; at <= scroll.maximum(); at += std::max(1, scroll.pageStep()), ++pages) {
            scroll.setValue(at);
            w.Window->ConnectionList().viewport()->repaint();
        }
        state.PauseTiming();
        if (w.List->rowCount() != count) state.SkipWithError("rows missing");
        state.ResumeTiming();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_LoadAndScrollConnectionList)
    ->Arg(10)
    ->Arg(bench::kConnections)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// One row refreshed as a check reports it, and the list painted: the cost must not grow
// with the number of connections.
void BM_RefreshCheckedRow(benchmark::State& state) {
    const auto count = static_cast<std::int32_t>(state.range(0));
    TBenchWindow w(count);
    w.Load();
    std::int32_t row = 0;
    const bool paint = state.range(1) != 0;
    for (auto _ : state) {
        w.Models.RefreshConnectionItem(row);
        // The event loop paints what the notice marked: the row, not the whole list.
        if (paint) QApplication::processEvents();
        row = (row + 1) % std::min(count, 8);
    }
}
BENCHMARK(BM_RefreshCheckedRow)
    ->ArgsProduct({{10, 40, bench::kConnections}, {0, 1}})
    ->ArgNames({"connections", "painted"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orlith

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
