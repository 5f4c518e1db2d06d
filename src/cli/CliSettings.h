#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Orlith.h"

namespace orlith {

// orlithctl set: the settings panel's Apply on SelectedConnection with each FIELD=VALUE
// put into its field first, and the place it watches (Host, Username, RemoteDirectory,
// Recursive) checked as the new-connection dialog checks it. Throws TRefused (nothing
// stored) for a field that refuses its value or an Apply that refuses the panel. A new
// place resets the snapshot, which err is told.
void ApplyConnectionFields(TOrlith& engine, const std::vector<std::string>& assignments,
                           std::ostream& err);

// Every setting set takes, as its field name and text, in the order show prints them.
std::vector<std::pair<std::string_view, std::string>> ShownSettingTexts(const TDb& db);

// orlithctl prefs without assignments: every program option and the two switches of the
// program state (ScanEnabled, SoundEnabled) as FIELD=VALUE.
void PrintProgramOptions(const TOrlith& engine, std::ostream& out);

// orlithctl prefs with assignments: the options dialog's OK with each FIELD=VALUE put into
// its field first, and the switches set as the tray menu sets them. The start-at-login
// entry is written or removed only when RunOnWindowsStartup is among the assignments, and
// turning it on is refused unless the window program beside is installed. Throws TRefused
// as ApplyConnectionFields does.
void ApplyProgramOptionFields(TOrlith& engine, const std::vector<std::string>& assignments);

}  // namespace orlith
