/*
 * Loads and saves TPreferences as named values of the Preferences registry key, with kFields
 * mapping each value name to a member pointer for both directions. Loading starts from the
 * defaults and overlays each value found with the expected type. Saving writes every field inside
 * one registry transaction.
 */
#include "store/Preferences.h"

#include "platform/FileEntries.h"
#include "store/RegistryKeys.h"

namespace orlith {
namespace {

// One table drives both directions, in the order the values are written.
struct TPreferenceField {
    // Exactly one of the three member pointers is set in each row, and which one is set decides
    // whether the value is stored as a string or a DWord.
    const char* Name;
    std::int32_t TPreferences::*Integer = nullptr;
    bool TPreferences::*Flag = nullptr;
    std::string TPreferences::*Text = nullptr;
};

// A member without a row here is neither loaded nor saved.
const TPreferenceField kFields[] = {
    {"Scan Interval", &TPreferences::ScanInterval},
    {"Check Time Limit", &TPreferences::CheckTimeLimit},
    {"Default Sound File", nullptr, nullptr, &TPreferences::DefaultSoundFile},
    {"Run On Windows Startup", nullptr, &TPreferences::RunOnWindowsStartup},
    {"Start Minimized", nullptr, &TPreferences::StartMinimized},
    {"Close Button Minimize", nullptr, &TPreferences::CloseButtonMinimize},
    {"Confirmation On Exit", nullptr, &TPreferences::ConfirmationOnExit},
    {"Confirmation On Delete", nullptr, &TPreferences::ConfirmationOnDelete},
    {"Confirmation On Reset", nullptr, &TPreferences::ConfirmationOnReset},
    {"Use Color Rows", nullptr, &TPreferences::UseColorRows},
    {"FTP Anonymous Email", nullptr, nullptr, &TPreferences::FTPAnonymousEmail},
    {"Use Proxy", nullptr, &TPreferences::UseProxy},
    {"Proxy Server", nullptr, nullptr, &TPreferences::ProxyServer},
};

}  // namespace

std::string TPreferences::AnonymousPassword() const {
    return FTPAnonymousEmail.empty() ? kDefaultAnonymousEmail : FTPAnonymousEmail;
}

// Only the sound file depends on the folder; every other field keeps its member default.
TPreferences DefaultPreferences(const std::filesystem::path& programFolder) {
    TPreferences preferences;
    preferences.DefaultSoundFile =
        (programFolder / "Notification Sounds" / "RedAlert1.wav").string();
    return preferences;
}

TPreferences LoadPreferences(TRegistry& registry, const std::filesystem::path& programFolder) {
    const TPreferences defaults = DefaultPreferences(programFolder);
    TPreferences preferences = defaults;
    auto key = registry.OpenKey(kPreferencesKey, false);
    if (!key) return preferences;
    // Values are read in one query and then looked up by name, case-insensitively. A value stored
    // under another type is skipped, and the default stays.
    const TRegistryValues values(key->ReadAllValues());
    for (const auto& field : kFields) {
        if (field.Text) {
            if (auto text = values.ReadString(field.Name))
                preferences.*field.Text = std::move(*text);
        } else if (auto number = values.ReadInteger(field.Name)) {
            if (field.Integer) preferences.*field.Integer = *number;
            // Any non-zero integer reads as true.
            if (field.Flag) preferences.*field.Flag = *number != 0;
        }
    }
    // A sound file gone with an old install (the tree moved) plays the shipped one.
    if (!preferences.DefaultSoundFile.empty() && !FileExists(preferences.DefaultSoundFile) &&
        FileExists(defaults.DefaultSoundFile))
        preferences.DefaultSoundFile = defaults.DefaultSoundFile;
    return preferences;
}

// Flags are written as 1 or 0. Returning before Commit leaves the transaction's destructor to roll
// back.
void SavePreferences(TRegistry& registry, const TPreferences& preferences) {
    TRegistry::TTransaction transaction(registry);
    auto key = registry.OpenKey(kPreferencesKey, true);
    if (!key) return;
    for (const auto& field : kFields) {
        if (field.Text) key->WriteString(field.Name, preferences.*field.Text);
        if (field.Integer) key->WriteInteger(field.Name, preferences.*field.Integer);
        if (field.Flag) key->WriteInteger(field.Name, preferences.*field.Flag ? 1 : 0);
    }
    transaction.Commit();
}

}  // namespace orlith
