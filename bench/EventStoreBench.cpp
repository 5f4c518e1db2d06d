/*
 * Measures the event store on one connection's day: appending a full day in a single check, a
 * ten-event check against an empty and a full day, and random reads from a full day. Each
 * benchmark builds its own TBenchStore, which writes into a fresh temporary folder. Each one
 * drives the store through the same BeginAppend, AppendEvent, FinishAppend and CommitAfterCheck
 * sequence that a check uses.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Crypt32.h"
#include "store/EventStore.h"

namespace orlith {
namespace {

constexpr std::uint32_t kEvents = kMaxEventsPerDayFile;
constexpr const char* kId = "000001";

// An events folder of the run's own on a real disk, so the fsyncs cost what they cost.
class TBenchFolder {
public:
    TBenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orlith-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        Root = pattern;
        Folders.EventsFolder = (Root / "Events").string() + "/";
    }
    TBenchFolder(const TBenchFolder&) = delete;
    TBenchFolder& operator=(const TBenchFolder&) = delete;
    ~TBenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
    }

    std::filesystem::path Root;
    TDataFolders Folders;
};

// A store as the check cycle uses it, with a clock fixed on one day.
struct TBenchStore {
    TBenchStore() {
        // The key is kScrambleKeyLength bytes and is the same on every run.
        for (std::size_t i = 0; i < kScrambleKeyLength; ++i) Key += static_cast<char>(i * 37 + 11);
        Store = std::make_unique<TEventStore>(
            TEventStore::TContext{Folder.Folders, Key, Busy, Dialog, Pump, Clock});
    }

    struct TSilentDialog : TMessageDialog {
        TModalResult ShowMessageDialog(const std::string&, const std::string&,
                                       TMessageKind) override {
            return mrOk;
        }
    };

    static constexpr TDateTime Day = 39'156;  // 15 March 2007
    TBenchFolder Folder;
    std::string Key;
    TBusyFlags Busy;
    TSilentDialog Dialog;
    TMessagePump Pump;
    TFixedClock Clock{Day + 0.5};
    // Declared last, so it is destroyed first, before the folder, key, flags and clock it was
    // built over.
    std::unique_ptr<TEventStore> Store;

    std::string Base() const { return EventFileBaseName(kId, Day); }
};

// Items as a listing of a large tree gives them, of varying length.
const std::vector<std::string>& Items() {
    // Built once, on the first call. The value n % 997 spreads the items over 997 directories, so
    // the names differ in length and prefix.
    static const std::vector<std::string> items = [] {
        std::vector<std::string> all;
        all.reserve(kEvents);
        for (std::uint32_t n = 0; n < kEvents; ++n)
            all.push_back("wpub/releases/" + std::to_string(n % 997) + "/archive-" +
                          std::to_string(n) + ".tar.gz");
        return all;
    }();
    return items;
}

// One check that appends the first count items.
bool AppendCheck(TEventStore& store, std::uint32_t count) {
    // The check starts at Day + 0.25, before the fixed clock's Day + 0.5.
    store.BeginAppend(kId, TBenchStore::Day + 0.25);
    for (std::uint32_t n = 0; n < count; ++n)
        if (store.AppendEvent('A', Items()[n], "1048576", "39156.50000000") !=
            TAppendResult::Appended)
            return false;
    // Any append that does not return Appended fails the check, and && skips the commit when
    // FinishAppend fails.
    return store.FinishAppend(true) && store.CommitAfterCheck();
}

bool AppendDay(TEventStore& store) {
    return AppendCheck(store, kEvents);
}

void BM_AppendMillionEventsInOneCheck(benchmark::State& state) {
    // Building the item list here keeps its one-time cost out of the first timed iteration.
    Items();
    TBenchStore b;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration writes into an emptied events folder, so every round appends a whole new
        // day instead of adding to the previous one.
        std::filesystem::remove_all(b.Folder.Folders.EventsFolder);
        state.ResumeTiming();
        if (!AppendDay(*b.Store)) {
            state.SkipWithError("append failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}
BENCHMARK(BM_AppendMillionEventsInOneCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

// A check that finds 10 changes, on a day that holds none yet and on one that holds a
// million events with them: what a commit costs should follow what it appends.
void BM_TenEventCheck(benchmark::State& state) {
    constexpr std::uint32_t kCheckEvents = 10;
    const auto dayEvents = static_cast<std::uint32_t>(state.range(0));
    Items();
    TBenchStore b;
    // For the full day, kEvents - 10 events go in first, so the timed check of 10 brings the day
    // to exactly kEvents. With 0, the day starts empty.
    if (dayEvents > 0 && !AppendCheck(*b.Store, dayEvents - kCheckEvents)) {
        state.SkipWithError("day not built");
        return;
    }
    const auto path = [&b](const char* extension) {
        return std::filesystem::path(b.Folder.Folders.EventsFolder) / (b.Base() + extension);
    };
    // These are the sizes of the index and data files before any timed check, and each round is
    // rolled back to them.
    const std::uintmax_t indexBytes = dayEvents > 0 ? std::filesystem::file_size(path(".idx")) : 0;
    const std::uintmax_t dataBytes = dayEvents > 0 ? std::filesystem::file_size(path(".evn")) : 0;
    for (auto _ : state) {
        if (!AppendCheck(*b.Store, kCheckEvents)) {
            state.SkipWithError("check failed");
            break;
        }
        state.PauseTiming();
        // The day as it was before the check, for the next one.
        if (dayEvents > 0) {
            // Both files are cut back to the sizes they had before the loop, so each round commits
            // onto the same day.
            std::filesystem::resize_file(path(".idx"), indexBytes);
            std::filesystem::resize_file(path(".evn"), dataBytes);
        } else {
            // On the empty day both files are deleted, so the next round creates them again.
            std::filesystem::remove(path(".idx"));
            std::filesystem::remove(path(".evn"));
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TenEventCheck)
    ->Arg(0)
    ->Arg(kEvents)
    ->ArgName("day")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ReadRandomRecordOfMillionEventDay(benchmark::State& state) {
    TBenchStore b;
    // The day must be built and on show with exactly kEvents rows before any read is timed.
    if (!AppendDay(*b.Store) || !b.Store->ShowEventDay(b.Base()) ||
        b.Store->ShownDayCount() != kEvents) {
        state.SkipWithError("day not built");
        return;
    }
    // The fixed seed gives every run the same sequence of positions.
    std::mt19937 random(20070315);
    std::uniform_int_distribution<std::uint32_t> pick(0, kEvents - 1);
    // There are 65 536 positions, a power of two, so masking next with size - 1 cycles through
    // them. After position 65 535, the index wraps to 0.
    std::vector<std::uint32_t> positions(1 << 16);
    for (auto& p : positions) p = pick(random);

    std::size_t next = 0;
    std::string text;
    for (auto _ : state) {
        // An empty text also counts as a failed read.
        if (!b.Store->ReadDayEvent(positions[next++ & (positions.size() - 1)], text) ||
            text.empty()) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ReadRandomRecordOfMillionEventDay)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orlith

BENCHMARK_MAIN();
