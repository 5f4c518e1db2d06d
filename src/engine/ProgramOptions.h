#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/MessageDialog.h"
#include "store/Preferences.h"

namespace orlith {

class TOrlith;

inline constexpr std::size_t kScanIntervalMaxLength = 4;

// The program options dialog's fields, the interval and time limit as typed.
struct TProgramOptions {
    std::string ScanInterval;
    std::string CheckTimeLimit;
    std::string DefaultSoundFile;
    bool RunOnWindowsStartup = false;
    bool StartMinimized = false;
    bool CloseButtonMinimize = false;
    bool UseColorRows = false;
    bool ConfirmationOnExit = false;
    bool ConfirmationOnDelete = false;
    bool ConfirmationOnReset = false;
    std::string FTPAnonymousEmail;
    bool UseProxy = false;
    std::string ProxyServer;

    bool operator==(const TProgramOptions&) const = default;
};

TProgramOptions LoadProgramOptions(const TPreferences& preferences);

// Each returns its error text, empty when the value passes; unless quiet, a failure is
// also shown as an "Invalid Data" warning.
std::string ValidateScanInterval(std::string_view text, bool quiet, TMessageDialog& dialog);
std::string ValidateCheckTimeLimit(std::string_view text, bool quiet, TMessageDialog& dialog);
std::string ValidateDefaultSoundFile(std::string_view text, bool quiet, TMessageDialog& dialog);
std::string ValidateProxyServer(std::string_view text, bool quiet, TMessageDialog& dialog);
// Empty when start at login may be turned on (it was on already, or the program is
// installed), else why not.
std::string ValidateRunOnStartup(const TOrlith& engine, bool turnOn, bool quiet,
                                 TMessageDialog& dialog);

enum class TOptionsOutcome {
    Accepted,
    ScanIntervalRefused,
    CheckTimeLimitRefused,
    DefaultSoundFileRefused,
    ProxyServerRefused,
    // Start at login was turned on for a program that is not installed.
    RunOnStartupRefused
};

// The dialog's OK: trims interval, time limit, sound file, e-mail address and proxy (written back)
// and checks loudly those that differ from stored, the proxy only while Use Proxy is set.
// A refusal names the field to focus.
TOptionsOutcome AcceptProgramOptions(TProgramOptions& options, const TProgramOptions& stored,
                                     TMessageDialog& dialog);

// Copies the options into the preferences, applies the interval to a running check cycle
// and saves the preferences; the start-at-login entry is left as it is. True when
// UseColorRows changed, so that the results grid redraws its visible rows.
bool StoreProgramOptions(TOrlith& engine, const TProgramOptions& options);

// OK followed by the command's store: AcceptProgramOptions, then StoreProgramOptions and
// SetRunOnStartup when it accepted. Start at login is turned on only for an installed
// program; otherwise that is said and refused. Nothing changes on a refusal.
TOptionsOutcome ApplyProgramOptions(TOrlith& engine, TProgramOptions& options);

// Sets one field by its preference name from text, for front ends without the dialog:
// flags take 0 or 1; the text fields are refused what the dialog's fields would refuse.
// Returns the reason for a refusal, empty when the field was set.
std::string SetProgramOptionsField(TProgramOptions& options, std::string_view name,
                                   std::string_view value);
// The names SetProgramOptionsField takes, in the dialog's order.
std::vector<std::string_view> ProgramOptionsFieldNames();

// Every field as its preference name and the text SetProgramOptionsField takes for it,
// in the dialog's order.
std::vector<std::pair<std::string, std::string>> ProgramOptionsFieldTexts(
    const TProgramOptions& options);

}  // namespace orlith
