/*
 * Key paths and value names used with the settings store; paths are backslash-separated and the
 * store compares them without regard to case.
 */
#pragma once

namespace orlith {

inline constexpr const char* kConnectionsKey = "Software\\Orlith\\Connections";
inline constexpr const char* kConnectionIDsValue = "ConnectionIDs";
inline constexpr const char* kPreferencesKey = "Software\\Orlith\\Preferences";
inline constexpr const char* kCurrentStatusKey = "Software\\Orlith\\CurrentStatus";
inline constexpr const char* kInstallationKey = "Software\\Orlith\\Installation";
inline constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr const char* kRunValue = "Orlith";
// OpenSettingsStore writes the "AppData" and "Personal" values under this key when it creates a
// new store.
inline constexpr const char* kShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

}  // namespace orlith
