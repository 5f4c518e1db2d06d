#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "store/Registry.h"

namespace orlith {

inline constexpr int kResultColumnCount = 6;

struct TWindowPlacement {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    bool operator==(const TWindowPlacement&) const = default;
};

// What the window needs to place itself when the stored state lacks a value.
struct TScreenMetrics {
    std::int32_t ScreenWidth = 0;
    std::int32_t ScreenHeight = 0;
    std::int32_t MinimumWidth = 0;
    std::int32_t MinimumHeight = 0;
};

// The main window's state at shutdown. Before the first shutdown there is none stored,
// and these member defaults (monitoring and sound off) are what the window keeps.
struct TProgramState {
    std::int32_t SelectedConnection = -1;
    std::int32_t ScannedConnection = -1;
    bool ScanEnabled = false;
    bool SoundEnabled = false;
    std::array<std::int32_t, kResultColumnCount> ColumnWidths{70, 70, 70, 70, 70, 70};
    bool AutoSize = true;
    // Empty: keep the window's designed placement.
    std::optional<TWindowPlacement> Window;

    bool operator==(const TProgramState&) const = default;
};

// Reads the CurrentStatus key; a missing key gives nothing. The two indices are clamped
// to the loaded table.
std::optional<TProgramState> LoadProgramState(TRegistry& registry, std::int32_t connectionCount,
                                              const TScreenMetrics& screen);
void SaveProgramState(TRegistry& registry, const TProgramState& state);

}  // namespace orlith
