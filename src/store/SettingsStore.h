#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "store/Registry.h"

namespace orlith {

// $XDG_CONFIG_HOME/Orlith/registry.sqlite3
std::filesystem::path DefaultSettingsStoreFile();

// Opens the settings store; a new store gets the user's data and documents folders as
// its Shell Folders values "AppData" and "Personal".
std::unique_ptr<TRegistry> OpenSettingsStore(const std::filesystem::path& file, std::string& error);

// The installation's scrambling key, drawn from the secure random source at the first
// start and read back at every later one. Empty when neither worked.
std::string LoadOrCreateScramblingKey(TRegistry& registry);

}  // namespace orlith
