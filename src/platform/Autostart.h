#pragma once

#include <filesystem>

namespace orlith {

// The desktop's start-at-login entry, $XDG_CONFIG_HOME/autostart/orlith.desktop.
std::filesystem::path AutostartEntryFile();
bool WriteAutostartEntry(const std::filesystem::path& programFile);
void RemoveAutostartEntry();

}  // namespace orlith
