#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/MainView.h"
#include "core/MessageDialog.h"
#include "core/MessagePump.h"
#include "engine/Orlith.h"
#include "store/Registry.h"

namespace orlith::test {

// A fresh home with its own XDG folders for one test; the old environment comes back after.
class TTempHome {
public:
    TTempHome();
    ~TTempHome();
    TTempHome(const TTempHome&) = delete;
    TTempHome& operator=(const TTempHome&) = delete;

    const std::filesystem::path& Root() const { return RootPath; }
    std::filesystem::path ConfigHome() const { return RootPath / "config"; }
    std::filesystem::path DataHome() const { return RootPath / "data"; }
    std::filesystem::path StoreFile() const { return ConfigHome() / "Orlith" / "registry.sqlite3"; }

private:
    std::filesystem::path RootPath;
    std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
};

// A whole file's bytes, written or read; a missing file reads as empty.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFile(const std::filesystem::path& path);

// An environment variable set to value while this lives; the old value comes back after.
class TEnvironmentVariable {
public:
    TEnvironmentVariable(std::string name, const std::string& value);
    ~TEnvironmentVariable();
    TEnvironmentVariable(const TEnvironmentVariable&) = delete;
    TEnvironmentVariable& operator=(const TEnvironmentVariable&) = delete;

private:
    std::string Name;
    std::optional<std::string> Saved;
};

// The system's temporary folder ($TMPDIR), pointed into the test's home while it lives.
class TTemporaryFolder {
public:
    explicit TTemporaryFolder(const std::filesystem::path& folder);

    std::filesystem::path Folder;

private:
    TEnvironmentVariable Variable;
};

struct TShownMessage {
    std::string Caption;
    std::string Text;
    TMessageKind Kind;
};

// Keeps every message and answers with the next scripted answer (OK or Yes by default).
class TRecordingDialog : public TMessageDialog {
public:
    TModalResult ShowMessageDialog(const std::string& caption, const std::string& text,
                                   TMessageKind kind) override;

    std::vector<TShownMessage> Shown;
    std::vector<TModalResult> Answers;
};

// The system's clock until a test sets it to an instant of its own.
class TTestClock : public TClock {
public:
    TDateTime Now() const override { return Fixed ? *Fixed : orlith::Now(); }
    void Set(TDateTime instant) { Fixed = instant; }

private:
    std::optional<TDateTime> Fixed;
};

// Mirrors the connection list as the window keeps it: one caption per row.
class TRecordingView : public TMainView {
public:
    explicit TRecordingView(const TConnectionTable* table = nullptr) : Table(table) {}
    void Attach(const TConnectionTable& table) { Table = &table; }

    void RefreshConnectionItem(std::int32_t index) override;
    void ConnectionsReset() override;
    void ConnectionInserted(std::int32_t index) override;
    void ConnectionRemoved(std::int32_t index) override;
    void SelectConnectionItem(std::int32_t index) override { SelectedRow = index; }
    void DayReloaded() override { ++DayReloads; }
    void UpdateTrayIcon() override { ++TrayUpdates; }

    std::vector<std::string> Rows;
    std::int32_t SelectedRow = -1;
    int DayReloads = 0;
    int TrayUpdates = 0;

private:
    const TConnectionTable* Table;
};

}  // namespace orlith::test

namespace orlith {

// What a test sets up directly that a front end may only change through operations.
struct TOrlithTestAccess {
    static TConnectionTable& Table(TOrlith& engine) { return engine.ConnectionTable; }
    static TPreferences& Preferences(TOrlith& engine) { return engine.CurrentPreferences; }
    static TProgramState& State(TOrlith& engine) { return engine.ProgramState; }
    static TBusyFlags& Busy(TOrlith& engine) { return engine.BusyFlags; }
    static bool& CheckRunning(TOrlith& engine) { return engine.IsCheckRunning; }
    static bool& StartupComplete(TOrlith& engine) { return engine.IsStartupComplete; }
    static TEventStore& Events(TOrlith& engine) { return engine.EventStore; }
};

}  // namespace orlith

namespace orlith::test {

// The engine's state as the tests set it up.
inline TConnectionTable& TableOf(TOrlith& engine) {
    return TOrlithTestAccess::Table(engine);
}

// An engine over a settings store in a temporary home, as a front end would build it.
struct TEngineFixture {
    explicit TEngineFixture(TIDDraw draw = ClockSeededIDDraw());
    // Drops the engine and opens the store again, as a restart of the program does.
    void Restart();

    TTempHome Home;
    std::unique_ptr<TRegistry> Registry;
    TRecordingDialog Dialog;
    TRecordingView View;
    // The view the engine is given at the next Restart, when not the recording one.
    TMainView* EngineView = nullptr;
    TMessagePump Pump;
    // The pump the engine is given at the next Restart, when not the idle one.
    TMessagePump* EnginePump = nullptr;
    TTestClock Clock;
    std::string Key;
    TIDDraw Draw;
    std::unique_ptr<TOrlith> Engine;
};

// Runs body in a child process whose address space may grow by at most extraBytes and
// whose files may grow to at most fileBytes, so a regression that holds or copies a damaged
// file's gigabytes fails instead of exhausting the machine. True when body returned true;
// false when it returned false or the child died.
bool WithinLimits(std::size_t extraBytes, std::size_t fileBytes, const std::function<bool()>& body);

// Qt's event loop for tests that run the check cycle; made once per process.
void EnsureQtApplication();

// Lets Qt's events run until done() holds or the time is up; false on time-out.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs);

// A filled-in record with no field at its zero value, so a lost value shows.
TDb SampleConnection(const std::string& name);

}  // namespace orlith::test
