#pragma once

// What the benchmarks share: a home of their own and the engine opened over it.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Orlith.h"
#include "store/SettingsStore.h"

namespace orlith::bench {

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

// The engine over the settings store, opened as a front end opens it.
struct TBenchEngine {
    // view: what the engine tells of its changes; by default nobody. pump: what lets the
    // front end run while the engine works; by default nothing.
    explicit TBenchEngine(TMainView* view = nullptr, TMessagePump* pump = nullptr) {
        std::string error;
        Registry = OpenSettingsStore(DefaultSettingsStoreFile(), error);
        if (!Registry) throw std::runtime_error(error);
        Key = LoadOrCreateScramblingKey(*Registry);
        Engine = std::make_unique<TOrlith>(
            TOrlith::TServices{*Registry, view ? *view : View, Dialog, pump ? *pump : Pump, Clock},
            Key, "/nonexistent/orlith");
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
    TClock Clock;
    std::unique_ptr<TOrlith> Engine;
};

}  // namespace orlith::bench
