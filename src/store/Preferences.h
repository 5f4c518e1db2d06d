#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "store/Registry.h"

namespace orlith {

// Sent as the password of anonymous logins when the preference holds none.
inline constexpr const char* kDefaultAnonymousEmail = "anonymous@example.com";

// The user's program options.
struct TPreferences {
    std::int32_t ScanInterval = 10;
    // Minutes a whole check may take before it is ended.
    std::int32_t CheckTimeLimit = 15;
    std::string DefaultSoundFile;
    // Off until the user asks: a program joins the login only by consent.
    bool RunOnWindowsStartup = false;
    bool StartMinimized = true;
    bool CloseButtonMinimize = true;
    bool ConfirmationOnExit = true;
    bool ConfirmationOnDelete = true;
    bool ConfirmationOnReset = true;
    bool UseColorRows = true;
    std::string FTPAnonymousEmail = kDefaultAnonymousEmail;
    bool UseProxy = false;
    std::string ProxyServer;

    bool operator==(const TPreferences&) const = default;

    // FTPAnonymousEmail, or the default address when it is empty.
    std::string AnonymousPassword() const;
};

// The defaults, the sound file taken from the program's folder.
TPreferences DefaultPreferences(const std::filesystem::path& programFolder);

// The defaults overlaid with every value the Preferences key holds; a default sound file
// that no longer exists reads as the shipped one, when that exists.
TPreferences LoadPreferences(TRegistry& registry, const std::filesystem::path& programFolder);
void SavePreferences(TRegistry& registry, const TPreferences& preferences);

}  // namespace orlith
