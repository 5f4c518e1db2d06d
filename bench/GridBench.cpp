#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <memory>

#include "BenchConnections.h"
#include "BenchEnvironment.h"
#include "BenchWindow.h"
#include "store/EventStore.h"
#include "ui/main/ResultsPage.h"

namespace orlith {

const TDateTime kDay = EncodeDateTime({2026, 12, 16});
constexpr std::int32_t kBigDay = 1'000'000;
constexpr std::int32_t kSmallDay = 10;

// Peak resident memory of this process, in KiB.
long PeakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// The main window over the 10,000-connection store, on its results page; connection 0
// has a day of a million events, connection 1 one of ten, written once as checks do.
struct TGridWindow : bench::TWindowParts {
    struct THome {
        THome() { bench::PopulateStore(); }
    } Home;
    bench::TBenchEngine Store{&Models};
    std::unique_ptr<TConnectionListModel> List;
    std::unique_ptr<TEventDayModel> Day;

    TGridWindow() {
        Store.Engine->LoadSettings({});
        List = std::make_unique<TConnectionListModel>(*Store.Engine);
        Day = std::make_unique<TEventDayModel>(*Store.Engine);
        BuildWindow(*Store.Engine, *List, *Day);
        Window->resize(1000, 640);
        Window->show();
        WriteDays();
        // Ctrl+Tab: the results page, where the grid shows.
        QKeyEvent toResults(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
        QApplication::sendEvent(Window.get(), &toResults);
        QApplication::processEvents();
    }
    ~TGridWindow() { Models.Detach(); }

    void WriteDays() {
        const TFixedClock clock(kDay + 0.5);
        TBusyFlags busy;
        TEventStore events(
            {Store.Engine->Folders(), Store.Key, busy, Store.Dialog, Store.Pump, clock});
        for (const auto& [connection, count] : {std::pair{0, kBigDay}, std::pair{1, kSmallDay}}) {
            events.BeginAppend(Store.Engine->Table().GetConnectionID(connection), clock.Now());
            for (std::int32_t n = 0; n < count; ++n)
                events.AppendEvent(n % 3 == 0 ? 'M' : 'A',
                                   "wpub/incoming/file" + std::to_string(n) + ".tar.gz",
                                   std::to_string(n * 17), "46372.50000000");
            if (!events.FinishAppend(true) || !events.CommitAfterCheck())
                throw std::runtime_error("writing the days failed");
        }
    }
    // The connection's day on show and painted.
    void Show(std::int32_t connection) {
        Store.Engine->SelectConnection(connection);
        Store.Engine->ShowEventDay(kDay);
        Window->Results().Grid().viewport()->repaint();
    }
    QTableView& Grid() { return Window->Results().Grid(); }
};

// Made in main once the application object exists, gone before it goes.
TGridWindow* SharedWindow = nullptr;

TGridWindow& Shared() {
    return *SharedWindow;
}

// From choosing the day to the grid painted: /0 the million-event day, /1 the ten-event one.
void BM_OpenDayInGrid(benchmark::State& state) {
    TGridWindow& w = Shared();
    const auto connection = static_cast<std::int32_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        w.Show(1 - connection);  // another day first, so each round opens its day anew
        state.ResumeTiming();
        w.Show(connection);
    }
    state.counters["rows"] = w.Grid().model()->rowCount();
}
BENCHMARK(BM_OpenDayInGrid)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The million-event day scrolled from top to bottom in 2,000 jumps, each painted; the
// peak resident memory is read after.
void BM_ScrollMillionEventDay(benchmark::State& state) {
    TGridWindow& w = Shared();
    w.Show(0);
    QScrollBar& scroll = *w.Grid().verticalScrollBar();
    const long before = PeakResidentKiB();
    for (auto _ : state)
        for (int step = 0; step <= 2000; ++step) {
            scroll.setValue(
                static_cast<int>(static_cast<long long>(scroll.maximum()) * step / 2000));
            w.Grid().viewport()->repaint();
        }
    state.counters["peak_KiB"] = static_cast<double>(PeakResidentKiB());
    state.counters["peak_growth_KiB"] = static_cast<double>(PeakResidentKiB() - before);
    state.counters["cached_rows"] = static_cast<double>(w.Day->CachedRows());
}
BENCHMARK(BM_ScrollMillionEventDay)->Unit(benchmark::kMillisecond)->Iterations(1);

// Every row of the million-event day selected and saved as tab-delimited text.
void BM_SaveMillionSelectedRows(benchmark::State& state) {
    TGridWindow& w = Shared();
    w.Show(0);
    w.Grid().selectAll();
    const auto file = std::filesystem::temp_directory_path() / "orlith-grid-bench.txt";
    w.Window->Results().AskSaveFile = [&file](const QString&) {
        return QString::fromStdString(file.string());
    };
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(file);
        state.ResumeTiming();
        w.Window->Results().SaveSelection();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_SaveMillionSelectedRows)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace orlith

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    auto window = std::make_unique<orlith::TGridWindow>();
    orlith::SharedWindow = window.get();
    benchmark::RunSpecifiedBenchmarks();
    window.reset();
    benchmark::Shutdown();
    return 0;
}
