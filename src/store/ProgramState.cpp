/*
 * Keeps the main window's state in the CurrentStatus registry key. Loading reads each value with
 * its own fallback, keeps the two connection indices within the loaded table and centers the
 * window when no placement is stored. Saving writes every field in one transaction, and an absent
 * placement is written as zeros.
 */
#include "store/ProgramState.h"

#include <algorithm>
#include <string>

#include "store/RegistryKeys.h"

namespace orlith {
namespace {

// These are used for each missing column value; the member defaults of 70 apply only when the
// whole key is missing.
constexpr std::array<std::int32_t, kResultColumnCount> kDefaultColumnWidths{121, 43, 52,
                                                                            129, 61, 103};

// Column 3 is stored as "EGC3W".
std::string ColumnValueName(int column) {
    return "EGC" + std::to_string(column) + "W";
}

}  // namespace

std::optional<TProgramState> LoadProgramState(TRegistry& registry, std::int32_t connectionCount,
                                              const TScreenMetrics& screen) {
    auto key = registry.OpenKey(kCurrentStatusKey, false);
    if (!key) return std::nullopt;
    const TRegistryValues values(key->ReadAllValues());
    const auto read = [&values](const char* name, std::int32_t fallback) {
        return values.ReadInteger(name).value_or(fallback);
    };
    const std::int32_t last = connectionCount - 1;
    TProgramState state;
    // Only capped above: with 5 connections a stored 9 becomes 4, while a value below -1 is kept.
    state.SelectedConnection = std::min(read("Selected Connection", -1), last);
    // Below -1 would send the round-robin scheduler to a negative index.
    state.ScannedConnection = std::clamp(read("Scanned Connection", -1), std::min(-1, last), last);
    // A missing flag reads as on here, though the member defaults are off.
    state.ScanEnabled = read("Scan Enabled", 1) != 0;
    state.SoundEnabled = read("Sound Enabled", 1) != 0;
    for (int column = 0; column < kResultColumnCount; ++column)
        state.ColumnWidths[column] =
            read(ColumnValueName(column).c_str(), kDefaultColumnWidths[column]);
    state.AutoSize = read("EGCAS", 1) != 0;
    TWindowPlacement window;
    window.Width = read("Main Form Width", screen.MinimumWidth);
    window.Height = read("Main Form Height", screen.MinimumHeight);
    // Centered on the screen: width 800 on a 1920-wide screen gives left 560. The top is centered
    // and then moved 300 lower.
    window.Left = read("Main Form Left", (screen.ScreenWidth - window.Width) / 2);
    window.Top = read("Main Form Top", (screen.ScreenHeight - window.Height) / 2 + 300);
    state.Window = window;
    return state;
}

void SaveProgramState(TRegistry& registry, const TProgramState& state) {
    TRegistry::TTransaction transaction(registry);
    auto key = registry.OpenKey(kCurrentStatusKey, true);
    if (!key) return;
    key->WriteInteger("Selected Connection", state.SelectedConnection);
    key->WriteInteger("Scanned Connection", state.ScannedConnection);
    key->WriteInteger("Scan Enabled", state.ScanEnabled ? 1 : 0);
    key->WriteInteger("Sound Enabled", state.SoundEnabled ? 1 : 0);
    for (int column = 0; column < kResultColumnCount; ++column)
        key->WriteInteger(ColumnValueName(column), state.ColumnWidths[column]);
    key->WriteInteger("EGCAS", state.AutoSize ? 1 : 0);
    const TWindowPlacement window = state.Window.value_or(TWindowPlacement{});
    key->WriteInteger("Main Form Left", window.Left);
    key->WriteInteger("Main Form Top", window.Top);
    key->WriteInteger("Main Form Width", window.Width);
    key->WriteInteger("Main Form Height", window.Height);
    transaction.Commit();
}

}  // namespace orlith
