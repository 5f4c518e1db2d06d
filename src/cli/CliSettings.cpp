/*
 * Applies and prints orlithctl's connection settings and program options through the same field
 * setters and Accept/Apply steps the windows use. Every assignment is first put into local copies:
 * a watched place and connection settings, or program options and the two switches. An unknown
 * name or a refused value throws before anything is stored. Only after every assignment passes do
 * the accept steps run, and only if they agree do the store steps write. ShownSettingTexts fixes
 * the field order used by show and by the JSON settings document.
 */
#include "cli/CliSettings.h"

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string_view>

#include "cli/CliArguments.h"
#include "cli/VisibleText.h"
#include "engine/ConnectionSettings.h"
#include "engine/ProgramOptions.h"
#include "engine/WatchedPlace.h"

namespace orlith {
namespace {

// A name outside names is a command line that does not fit; the message lists them.
void ExpectFieldName(const std::string& name, const std::vector<std::string_view>& names) {
    // Names are compared exactly, including case. The message lists the known names
    // comma-separated in the order of names, so with names {A, B} it ends "the fields are A, B".
    if (std::ranges::find(names, name) != names.end()) return;
    std::string list;
    for (const std::string_view known : names)
        list += (list.empty() ? "" : ", ") + std::string(known);
    throw TUsageError{"unknown field " + name + "; the fields are " + list};
}

// These two names are handled here rather than by the option setters. kRunOnStartup is compared
// with assignment names to notice that the start-at-login option was named.
constexpr std::string_view kScanEnabled = "ScanEnabled";
constexpr std::string_view kSoundEnabled = "SoundEnabled";
constexpr std::string_view kRunOnStartup = "RunOnWindowsStartup";

// The Monitoring and Sound switches of the program state.
struct TSwitches {
    bool Scan = false;
    bool Sound = false;
};

// Only these two names are routed to SetSwitch; SetSwitch itself writes Sound for any name other
// than kScanEnabled.
bool IsSwitch(std::string_view name) {
    return name == kScanEnabled || name == kSoundEnabled;
}

// Exactly "0" or "1" is accepted. "true", "yes" or an empty value returns the refusal text and
// leaves the switch unchanged.
std::string SetSwitch(TSwitches& switches, std::string_view name, std::string_view value) {
    if (value != "0" && value != "1") return std::string(name) + " takes 0 or 1.";
    (name == kScanEnabled ? switches.Scan : switches.Sound) = value == "1";
    return {};
}

}  // namespace

// The first refused assignment throws, and later ones are never looked at. A field named twice
// takes its last value.
void ApplyConnectionFields(TOrlith& engine, const std::vector<std::string>& assignments,
                           std::ostream& err) {
    if (assignments.empty()) throw TUsageError{"FIELD=VALUE expected"};
    const TDb& db = engine.Table().Dbs[static_cast<std::size_t>(engine.Table().SelectedConnection)];
    // The unchanged place is kept so that AcceptWatchedPlace can compare the stored place with the
    // edited one.
    const TWatchedPlace stored = WatchedPlaceOf(db);
    TWatchedPlace place = stored;
    TConnectionSettings settings = ConnectionSettingsOf(db);
    const std::vector<std::string_view> placeNames = WatchedPlaceFieldNames();
    // Place names come first in the combined list. Each assignment is routed to the place when its
    // name is among placeNames, and to the connection settings otherwise.
    std::vector<std::string_view> names = placeNames;
    std::ranges::copy(ConnectionSettingsFieldNames(), std::back_inserter(names));
    for (const std::string& assignment : assignments) {
        const auto [name, value] = SplitAssignment(assignment);
        ExpectFieldName(name, names);
        std::string refusal = std::ranges::find(placeNames, name) != placeNames.end()
                                  ? SetWatchedPlaceField(place, name, value)
                                  : SetConnectionSettingsField(settings, name, value);
        if (!refusal.empty()) throw TRefused{std::move(refusal)};
    }
    // This runs once, after every assignment, so it sees the final settings.
    ClearNotificationsWithoutAlerts(settings);
    // The name is copied now, so the message after storing uses the name as it was before the
    // changes.
    const std::string connection = db.ConnectionName;
    // Evaluation stops at a refused place, so the connection changes are not applied in that case.
    if (!AcceptWatchedPlace(engine, stored, place) ||
        ApplyConnectionChanges(engine, settings) != TApplyOutcome::Applied)
        throw TRefused{};
    // Only a change of place is reported; other outcomes of StoreWatchedPlace stay silent.
    if (StoreWatchedPlace(engine, place) == TPlaceChange::Place)
        err << MessageLine("The snapshot of " + connection +
                           " was reset: its next check takes the new place as it finds it.")
            << '\n';
}

std::vector<std::pair<std::string_view, std::string>> ShownSettingTexts(const TDb& db) {
    auto texts = WatchedPlaceFieldTexts(WatchedPlaceOf(db));
    std::ranges::copy(ConnectionSettingsFieldTexts(ConnectionSettingsOf(db)),
                      std::back_inserter(texts));
    return texts;
}

// The options are read fresh from the preferences, and the switches come from the program state,
// printed as 1 or 0.
void PrintProgramOptions(const TOrlith& engine, std::ostream& out) {
    for (const auto& [name, value] :
         ProgramOptionsFieldTexts(LoadProgramOptions(engine.Preferences())))
        out << name << '=' << value << '\n';
    out << kScanEnabled << '=' << (engine.State().ScanEnabled ? 1 : 0) << '\n'
        << kSoundEnabled << '=' << (engine.State().SoundEnabled ? 1 : 0) << '\n';
}

// Same flow as ApplyConnectionFields: validate every assignment on copies, then accept, then
// store.
void ApplyProgramOptionFields(TOrlith& engine, const std::vector<std::string>& assignments) {
    if (assignments.empty()) throw TUsageError{"FIELD=VALUE expected"};
    const TProgramOptions stored = LoadProgramOptions(engine.Preferences());
    TProgramOptions options = stored;
    // The switches start at the current state, so one that is not named keeps its value.
    TSwitches switches{engine.State().ScanEnabled, engine.State().SoundEnabled};
    std::vector<std::string_view> names = ProgramOptionsFieldNames();
    names.insert(names.end(), {kScanEnabled, kSoundEnabled});
    bool startupNamed = false;
    for (const std::string& assignment : assignments) {
        const auto [name, value] = SplitAssignment(assignment);
        ExpectFieldName(name, names);
        startupNamed = startupNamed || name == kRunOnStartup;
        std::string refusal = IsSwitch(name) ? SetSwitch(switches, name, value)
                                             : SetProgramOptionsField(options, name, value);
        if (!refusal.empty()) throw TRefused{std::move(refusal)};
    }
    TMessageDialog& dialog = engine.GetServices().Dialog;
    // ValidateRunOnStartup checks turning the entry on only when it was named and set to 1.
    // Otherwise it is passed false, so a stored option that is already on is not rechecked.
    if (AcceptProgramOptions(options, stored, dialog) != TOptionsOutcome::Accepted ||
        !ValidateRunOnStartup(engine, startupNamed && options.RunOnWindowsStartup, false, dialog)
             .empty())
        throw TRefused{};
    StoreProgramOptions(engine, options);
    // Only what was asked for: the entry starts the window, which may not be installed.
    if (startupNamed) engine.SetRunOnStartup();
    // The state is saved only when a switch actually changes. Both switches are then written, even
    // if only one differs.
    if (switches.Scan != engine.State().ScanEnabled ||
        switches.Sound != engine.State().SoundEnabled) {
        engine.SetScanEnabled(switches.Scan);
        engine.SetSoundEnabled(switches.Sound);
        engine.SaveProgramState();
    }
}

}  // namespace orlith
