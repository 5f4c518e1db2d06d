#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/ConnectionImport.h"
#include "engine/Orlith.h"
#include "store/SettingsStore.h"

namespace orlith {
namespace {

constexpr std::int32_t kLines = 10'000;

// A home of the run's own (settings, data and temporary folder), so the user's settings
// are never read or touched.
class TBenchHome {
public:
    TBenchHome() {
        if (const char* old = std::getenv("TMPDIR")) OldTemporary = old;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orlith-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        Root = pattern;
        std::filesystem::create_directories(Root / "tmp");
        ::setenv("HOME", Root.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (Root / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (Root / "data").c_str(), 1);
        ::setenv("TMPDIR", (Root / "tmp").c_str(), 1);
    }
    TBenchHome(const TBenchHome&) = delete;
    TBenchHome& operator=(const TBenchHome&) = delete;
    ~TBenchHome() {
        if (OldTemporary.empty()) {
            ::unsetenv("TMPDIR");
        } else {
            ::setenv("TMPDIR", OldTemporary.c_str(), 1);
        }
        std::error_code ec;
        std::filesystem::remove_all(Root, ec);
    }

    std::filesystem::path Root;

private:
    std::string OldTemporary;
};

struct TBenchEngine {
    TBenchEngine() {
        std::string error;
        Registry = OpenSettingsStore(DefaultSettingsStoreFile(), error);
        if (!Registry) throw std::runtime_error(error);
        Key = LoadOrCreateScramblingKey(*Registry);
        Engine = std::make_unique<TOrlith>(TOrlith::TServices{*Registry, View, Dialog, Pump}, Key,
                                           "/nonexistent/orlith");
        Engine->LoadSettings({});
    }

    struct TSilentDialog : TMessageDialog {
        TModalResult ShowMessageDialog(const std::string&, const std::string&,
                                       TMessageKind) override {
            return mrOk;
        }
    };

    std::unique_ptr<TRegistry> Registry;
    std::string Key;
    TMainView View;
    TSilentDialog Dialog;
    TMessagePump Pump;
    std::unique_ptr<TOrlith> Engine;
};

// 10 000 lines, every field filled; every tenth names the two list files. One line in
// 100 has no host and one in 250 repeats an earlier name: 140 are rejected.
std::filesystem::path WriteImportFile(const std::filesystem::path& folder) {
    std::ofstream(folder / "types.txt") << ".txt\r\n.zip\r\n.tar.gz\r\n";
    std::ofstream(folder / "dirs.txt") << "/pub/old\r\n/tmp\r\n";
    const auto file = folder / "connections.txt";
    std::ofstream out(file, std::ios::binary);
    for (std::int32_t i = 0; i < kLines; ++i) {
        const bool lists = i % 10 == 0;
        const std::string name = i % 250 == 249 ? "Connection " + std::to_string(i - 1)
                                                : "Connection " + std::to_string(i);
        const std::string host =
            i % 100 == 42 ? "" : "ftp://ftp" + std::to_string(i % 97) + ".example.org:2121/";
        out << name << '\t' << host << "\tuser" << i << "\tpassword-" << i << "\t/pub/incoming/"
            << i << "\t1\t0\t1\t1\t1\t1\t1\t1\t0\t[Use Default Sound]\t0\t\t"
            << (lists ? "1\ttypes.txt\tdirs.txt" : "0\t\t") << "\t1\t1\t" << i % 2 << "\r\n";
    }
    return file;
}

void BM_ImportConnections(benchmark::State& state) {
    std::int32_t imported = 0;
    std::int32_t rejected = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto home = std::make_unique<TBenchHome>();
        const auto file = WriteImportFile(home->Root);
        auto store = std::make_unique<TBenchEngine>();
        state.ResumeTiming();
        const TImportResult result = ImportConnections(*store->Engine, file.string());
        state.PauseTiming();
        imported = result.Counts.Imported;
        rejected = result.Counts.Rejected;
        if (imported + rejected != kLines || !result.ErrorFileWritten)
            state.SkipWithError("unexpected import outcome");
        store.reset();
        home.reset();
        state.ResumeTiming();
    }
    state.counters["imported"] = imported;
    state.counters["rejected"] = rejected;
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ImportConnections)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orlith

BENCHMARK_MAIN();
