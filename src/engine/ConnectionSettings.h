#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ConnectionSettingFields.h"
#include "core/ConnectionTable.h"
#include "core/MainView.h"
#include "core/MessageDialog.h"

namespace orlith {

class TOrlith;
enum class TAppliedFrom;

// What the sound field shows, and stores, when no file is named: the default sound.
inline constexpr const char* kUseDefaultSound = "[Use Default Sound]";

// The panel filled from a connection.
TConnectionSettings ConnectionSettingsOf(const TDb& db);

// Copies the settings into connection index and redraws its row; nothing for an index
// outside the table.
void StoreConnectionSettings(TConnectionTable& table, TMainView& view, std::int32_t index,
                             const TConnectionSettings& settings);

// The alert, notification and filter settings of a new connection; the settings chosen
// with the connection (KeptByAlertDefaults) stay.
void SetDefaultAlertSettings(TConnectionTable& table, TMainView& view, std::int32_t index);

// The panel's enabling rule: with no change alert and no error-raising alert on, the
// popup, sound and launch switches are disabled, and so unchecked.
void ClearNotificationsWithoutAlerts(TConnectionSettings& settings);

// Each returns its error text, empty when the value passes; unless quiet, a failure is
// also shown as an "Invalid Data" warning.
std::string ValidateSoundFile(std::string_view text, bool quiet, TMessageDialog& dialog);
std::string ValidateFileTypes(std::string_view text, bool quiet, TMessageDialog& dialog);

enum class TApplyOutcome {
    Applied,
    SoundFileRefused,
    FileTypesRefused,
    FingerprintRefused,
    HostKeyRefused,
    NothingSelected
};

// The panel's Apply on SelectedConnection: trims the sound field and both filter texts
// (written back into settings, as the panel shows them), checks them loudly, waits for a
// check that is being prepared, then stores and saves. Filter lines are stored separated
// by CR LF whatever line breaks they came with; an empty sound field stores the
// placeholder, as the panel's field holds it. The trusted fingerprint is put into its
// canonical form. A refusal stores nothing; its outcome names the field to focus. From the
// settings page, the settings it does not show (OnSettingsPage false) keep their stored
// values.
TApplyOutcome ApplyConnectionChanges(TOrlith& engine, TConnectionSettings& settings,
                                     TAppliedFrom from);

// Sets one field by its name in kConnectionSettingFields from text, for front ends without
// the panel, as its kind reads it: flags and FileFilterMode take 0 or 1, TLSMode off,
// explicit or implicit; ListingMethod auto, recursive or walk; the text fields are refused
// what the panel's fields would refuse, TLSFingerprint anything but a SHA-256 fingerprint
// or nothing. Returns the reason for a refusal, empty when the field was set.
std::string SetConnectionSettingsField(TConnectionSettings& settings, std::string_view name,
                                       std::string_view value);
// The names SetConnectionSettingsField takes, in the panel's order.
std::vector<std::string_view> ConnectionSettingsFieldNames();
// Every field as name and text in the panel's order, each text one that
// SetConnectionSettingsField takes back for the same value.
std::vector<std::pair<std::string_view, std::string>> ConnectionSettingsFieldTexts(
    const TConnectionSettings& settings);

}  // namespace orlith
