/*
 * Measures exporting a full day of one connection as tab-delimited text through RunEventExport.
 * TFullDay writes that day once, before timing starts, through the event store in a single check.
 * It then gives each iteration a fresh TExportEnvironment and the same request. Each result must
 * report Done, with one line per event.
 */
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Crypt32.h"
#include "exchange/ExportEvents.h"
#include "store/EventStore.h"

namespace orlith {
namespace {

constexpr std::uint32_t kEvents = kMaxEventsPerDayFile;
constexpr const char* kId = "000001";
constexpr TDateTime kDay = 39'156;  // 15 March 2007

struct TSilentDialog : TMessageDialog {
    TModalResult ShowMessageDialog(const std::string&, const std::string&, TMessageKind) override {
        return mrOk;
    }
};

// A full day of one connection in a temporary events folder on a real disk, written
// through the event store in one check.
class TFullDay {
public:
    TFullDay() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orlith-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        Root = pattern;
        Folders.EventsFolder = (Root / "Events").string() + "/";
        for (std::size_t i = 0; i < kScrambleKeyLength; ++i) Key += static_cast<char>(i * 37 + 11);

        // The day is written under a fixed clock, while the export later gets the ordinary TClock
        // member.
        TFixedClock clock{kDay + 0.5};
        // The store is local and is destroyed when the constructor ends, after the commit, so the
        // writing store is gone before any export runs.
        TEventStore store({Folders, Key, Busy, Dialog, Pump, clock});
        store.BeginAppend(kId, kDay + 0.25);
        std::string item;
        for (std::uint32_t n = 0; n < kEvents; ++n) {
            item = "wpub/releases/" + std::to_string(n % 997) + "/archive-" + std::to_string(n) +
                   ".tar.gz";
            if (store.AppendEvent('A', item, "1048576", "39156.50000000") !=
                TAppendResult::Appended)
                throw std::runtime_error("append failed");
        }
        if (!store.FinishAppend(true) || !store.CommitAfterCheck())
            throw std::runtime_error("commit failed");
    }
    TFullDay(const TFullDay&) = delete;
    TFullDay& operator=(const TFullDay&) = delete;
    ~TFullDay() {
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
    }

    TExportEnvironment Environment() { return {Folders, Key, Format, Busy, Pump, Clock}; }

    static TExportRequest Request() {
        TDb db;
        db.ConnectionName = "bench";
        db.FTPHost = "ftp.example.org";
        db.RemoteDirectory = "/mirror";
        // Only the connection's name, host and remote directory are set. The request covers every
        // record of kDay with the default columns.
        return {db, kId, kDay, TRecordRange::All(), TExportColumns{}};
    }

private:
    std::filesystem::path Root;
    TDataFolders Folders;
    std::string Key;
    TBusyFlags Busy;
    TSilentDialog Dialog;
    TMessagePump Pump;
    TClock Clock;
    TFormatSettings Format;
};

// BeginExport (copy of the day's two files), every record read, parsed and written as a
// tab-delimited line, EndExport.
void BM_ExportMillionEventsAsTabDelimitedText(benchmark::State& state) {
    std::unique_ptr<TFullDay> day;
    try {
        // If the day cannot be built, the benchmark is skipped with the reason instead of ending
        // the program.
        day = std::make_unique<TFullDay>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const TExportRequest request = TFullDay::Request();
    std::size_t bytes = 0;
    for (auto _ : state) {
        TExportControl control;
        const TExportResult result =
            RunEventExport(day->Environment(), request, TExportFormat::TabDelimited, control);
        // Any outcome other than Done, or a line count other than kEvents, stops the loop as a
        // failure.
        if (result.Outcome != TExportOutcome::Done || result.Lines != kEvents) {
            state.SkipWithError("export failed");
            break;
        }
        // Only the last iteration's size is kept. The counter divides it by 1e6, so 2 500 000
        // bytes show as 2.5 text_MB.
        bytes = result.Text.size();
        benchmark::DoNotOptimize(result.Text.data());
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
    state.counters["text_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ExportMillionEventsAsTabDelimitedText)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
}  // namespace orlith

BENCHMARK_MAIN();
