/*
 * Edits program options as text fields, checks them and copies them into the engine's preferences.
 * LoadProgramOptions turns the stored preferences into TProgramOptions, with numbers as decimal
 * text. AcceptProgramOptions trims the typed fields and checks only those that differ from that
 * stored copy, and StoreProgramOptions parses the numbers back and saves. ApplyProgramOptions runs
 * these in that order, with the start-at-login check between acceptance and storing, so a refusal
 * leaves the preferences untouched. The kFields table names each field for front ends without the
 * dialog; SetProgramOptionsField, ProgramOptionsFieldTexts and ProgramOptionsFieldNames all walk
 * it in the same order.
 */
#include "engine/ProgramOptions.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <variant>

#include "core/ConnectionFields.h"
#include "core/Text.h"
#include "core/Translation.h"
#include "engine/Orlith.h"
#include "scan/CheckOutcome.h"

namespace orlith {
namespace {

// Upper bound for the monitoring interval in ValidateScanInterval; the lower bound of every
// minutes check is 1.
constexpr std::int32_t kLongestInterval = 9999;
// Stored by StoreProgramOptions when the interval text does not parse as an integer.
constexpr std::int32_t kFallbackInterval = 10;
// Same role as kFallbackInterval, for the check time limit.
constexpr std::int32_t kFallbackCheckTimeLimit = 15;

// A text field with the rule it is checked by; the interval and the time limit have none,
// since their Validate functions say what is wrong with any text in them.
struct TTextOption {
    // The string member that SetProgramOptionsField writes and ProgramOptionsFieldTexts reads.
    std::string TProgramOptions::*Member;
    // When set, SetProgramOptionsField passes the value through RefuseFieldText before storing it.
    std::optional<TTextField> Rule;
};
using TFieldTarget = std::variant<bool TProgramOptions::*, TTextOption>;

// Name is the preference name that front ends pass in; Target says whether the field is a flag or
// text, and which member holds it.
struct TNamedField {
    std::string_view Name;
    TFieldTarget Target;
};

// The order here is the dialog's order and the order that ProgramOptionsFieldNames and
// ProgramOptionsFieldTexts report; an entry added here becomes settable through
// SetProgramOptionsField with no other change.
const TNamedField kFields[] = {
    {"ScanInterval", TTextOption{&TProgramOptions::ScanInterval, std::nullopt}},
    {"CheckTimeLimit", TTextOption{&TProgramOptions::CheckTimeLimit, std::nullopt}},
    {"DefaultSoundFile",
     TTextOption{&TProgramOptions::DefaultSoundFile, TTextField::DefaultSoundFile}},
    {"RunOnWindowsStartup", &TProgramOptions::RunOnWindowsStartup},
    {"StartMinimized", &TProgramOptions::StartMinimized},
    {"CloseButtonMinimize", &TProgramOptions::CloseButtonMinimize},
    {"UseColorRows", &TProgramOptions::UseColorRows},
    {"ConfirmationOnExit", &TProgramOptions::ConfirmationOnExit},
    {"ConfirmationOnDelete", &TProgramOptions::ConfirmationOnDelete},
    {"ConfirmationOnReset", &TProgramOptions::ConfirmationOnReset},
    {"FTPAnonymousEmail",
     TTextOption{&TProgramOptions::FTPAnonymousEmail, TTextField::FTPAnonymousEmail}},
    {"UseProxy", &TProgramOptions::UseProxy},
    {"ProxyServer", TTextOption{&TProgramOptions::ProxyServer, TTextField::ProxyServer}},
};

// invalid is the whole sentence that names the field.
std::string ValidateMinutes(std::string_view text, std::int32_t longest, const char* invalid,
                            bool quiet, TMessageDialog& dialog) {
    // Accepts 1 through longest inclusive; text that does not parse as an integer fails like an
    // out-of-range value. For the interval, "9999" passes, while "0" and "10000" are refused.
    const auto minutes = ParseInt32(text);
    if (minutes && *minutes >= 1 && *minutes <= longest) return {};
    // The second message fills %1 with longest, so the user sees the allowed range; the quiet flag
    // is passed on to RefuseInvalidData with the messages.
    return RefuseInvalidData(ComposeMessage(invalid),
                             ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                                              "Please enter a value from 1 to %1."),
                                            {std::to_string(longest)}),
                             quiet, dialog);
}

}  // namespace

TProgramOptions LoadProgramOptions(const TPreferences& preferences) {
    return {.ScanInterval = std::to_string(preferences.ScanInterval),
            .CheckTimeLimit = std::to_string(preferences.CheckTimeLimit),
            .DefaultSoundFile = preferences.DefaultSoundFile,
            .RunOnWindowsStartup = preferences.RunOnWindowsStartup,
            .StartMinimized = preferences.StartMinimized,
            .CloseButtonMinimize = preferences.CloseButtonMinimize,
            .UseColorRows = preferences.UseColorRows,
            .ConfirmationOnExit = preferences.ConfirmationOnExit,
            .ConfirmationOnDelete = preferences.ConfirmationOnDelete,
            .ConfirmationOnReset = preferences.ConfirmationOnReset,
            .FTPAnonymousEmail = preferences.FTPAnonymousEmail,
            .UseProxy = preferences.UseProxy,
            .ProxyServer = preferences.ProxyServer};
}

std::string ValidateScanInterval(std::string_view text, bool quiet, TMessageDialog& dialog) {
    return ValidateMinutes(
        text, kLongestInterval,
        QT_TRANSLATE_NOOP("orlith::TMessageDialog", "The monitoring interval is invalid."), quiet,
        dialog);
}

// Bounded by kLongestCheckMinutes rather than kLongestInterval.
std::string ValidateCheckTimeLimit(std::string_view text, bool quiet, TMessageDialog& dialog) {
    return ValidateMinutes(
        text, kLongestCheckMinutes,
        QT_TRANSLATE_NOOP("orlith::TMessageDialog", "The check time limit is invalid."), quiet,
        dialog);
}

std::string ValidateDefaultSoundFile(std::string_view text, bool quiet, TMessageDialog& dialog) {
    // The error_code overload keeps a missing or unreadable path from throwing; such a path gives
    // a status for which exists is false.
    std::error_code ec;
    const auto status = std::filesystem::status(std::string(text), ec);
    // An empty field passes, meaning no default sound; otherwise the path must exist and must not
    // be a directory.
    if (text.empty() || (std::filesystem::exists(status) && !std::filesystem::is_directory(status)))
        return {};
    return RefuseInvalidData(
        ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                         "Default Notification Sound file is invalid.")),
        ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                         "Please select a valid file or clear the field.")),
        quiet, dialog);
}

std::string ValidateProxyServer(std::string_view text, bool quiet, TMessageDialog& dialog) {
    // A blank server is refused before the port check, so it gets its own message.
    if (text.empty())
        return RefuseInvalidData(
            ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Proxy server is blank.")),
            ComposeMessage(
                QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                  "Please disable Proxy settings or enter a valid proxy server.")),
            quiet, dialog);
    // Reached only for non-empty text; HasValidPort decides whether the port part is acceptable.
    if (!HasValidPort(text))
        return RefuseInvalidData(
            ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                             "An invalid port is specified for the proxy server.")),
            ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                             "Please select a valid port or leave it as default.")),
            quiet, dialog);
    return {};
}

std::string ValidateRunOnStartup(const TOrlith& engine, bool turnOn, bool quiet,
                                 TMessageDialog& dialog) {
    // Passes when turning the option off, when the stored preference is already on (so an existing
    // setting is never refused again), or when IsProgramInstalled reports true. The refusal names
    // the WindowProgram path.
    if (!turnOn || engine.Preferences().RunOnWindowsStartup || engine.IsProgramInstalled())
        return {};
    return RefuseInvalidData(
        ComposeMessage(
            QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                              "Orlith cannot start when you log in: %1 is not installed."),
            {engine.WindowProgram().string()}),
        ComposeMessage(QT_TRANSLATE_NOOP(
            "orlith::TMessageDialog", "Install Orlith and turn this on in the installed program.")),
        quiet, dialog);
}

TOptionsOutcome AcceptProgramOptions(TProgramOptions& options, const TProgramOptions& stored,
                                     TMessageDialog& dialog) {
    // The trimmed texts are written back into options, so the caller stores them without
    // surrounding blanks even when no check runs.
    options.ScanInterval = Trim(options.ScanInterval);
    options.CheckTimeLimit = Trim(options.CheckTimeLimit);
    options.DefaultSoundFile = Trim(options.DefaultSoundFile);
    options.FTPAnonymousEmail = Trim(options.FTPAnonymousEmail);
    options.ProxyServer = Trim(options.ProxyServer);
    // A value kept as stored is not checked again: one gone stale (a sound file removed
    // with an old install) must not block every other change.
    const auto changed = [&](std::string TProgramOptions::*member) {
        return options.*member != stored.*member;
    };
    // Checks run in field order and stop at the first refusal, whose outcome names the field to
    // focus; later fields stay unchecked. Example: stored interval "10", typed " 10 ", becomes
    // "10" after trimming, equals stored and is not checked.
    if (changed(&TProgramOptions::ScanInterval) &&
        !ValidateScanInterval(options.ScanInterval, false, dialog).empty())
        return TOptionsOutcome::ScanIntervalRefused;
    if (changed(&TProgramOptions::CheckTimeLimit) &&
        !ValidateCheckTimeLimit(options.CheckTimeLimit, false, dialog).empty())
        return TOptionsOutcome::CheckTimeLimitRefused;
    if (changed(&TProgramOptions::DefaultSoundFile) &&
        !ValidateDefaultSoundFile(options.DefaultSoundFile, false, dialog).empty())
        return TOptionsOutcome::DefaultSoundFileRefused;
    // The proxy is checked while Use Proxy is on, if it was off in stored or its server text
    // changed. Turning Use Proxy on with an unchanged blank server is therefore refused as blank.
    // With Use Proxy off the server text is never checked.
    if (options.UseProxy && (!stored.UseProxy || changed(&TProgramOptions::ProxyServer)) &&
        !ValidateProxyServer(options.ProxyServer, false, dialog).empty())
        return TOptionsOutcome::ProxyServerRefused;
    return TOptionsOutcome::Accepted;
}

bool StoreProgramOptions(TOrlith& engine, const TProgramOptions& options) {
    // Writes straight into engine.CurrentPreferences; SavePreferences at the end persists them.
    TPreferences& preferences = engine.CurrentPreferences;
    // value_or supplies the fallback when the text does not parse, for example when this is called
    // without AcceptProgramOptions first.
    preferences.ScanInterval = ParseInt32(options.ScanInterval).value_or(kFallbackInterval);
    // A running check cycle takes the new interval at once; with no cycle, only the preference
    // holds it.
    if (TCheckCycle* cycle = engine.CheckCycle())
        cycle->ApplyScanInterval(preferences.ScanInterval);
    preferences.CheckTimeLimit =
        ParseInt32(options.CheckTimeLimit).value_or(kFallbackCheckTimeLimit);
    preferences.DefaultSoundFile = options.DefaultSoundFile;
    // Only the preference changes here; the login entry itself is left to SetRunOnStartup.
    preferences.RunOnWindowsStartup = options.RunOnWindowsStartup;
    preferences.StartMinimized = options.StartMinimized;
    preferences.CloseButtonMinimize = options.CloseButtonMinimize;
    preferences.ConfirmationOnExit = options.ConfirmationOnExit;
    preferences.ConfirmationOnDelete = options.ConfirmationOnDelete;
    preferences.ConfirmationOnReset = options.ConfirmationOnReset;
    // Compared before the assignment below, which would otherwise hide the change.
    const bool colorRowsChanged = preferences.UseColorRows != options.UseColorRows;
    preferences.UseColorRows = options.UseColorRows;
    preferences.FTPAnonymousEmail = options.FTPAnonymousEmail;
    preferences.UseProxy = options.UseProxy;
    preferences.ProxyServer = options.ProxyServer;
    engine.SavePreferences();
    return colorRowsChanged;
}

TOptionsOutcome ApplyProgramOptions(TOrlith& engine, TProgramOptions& options) {
    TMessageDialog& dialog = engine.GetServices().Dialog;
    const TOptionsOutcome outcome =
        AcceptProgramOptions(options, LoadProgramOptions(engine.Preferences()), dialog);
    if (outcome != TOptionsOutcome::Accepted) return outcome;
    // Checked after the field checks and before anything is stored, so this refusal also leaves
    // the preferences and the login entry unchanged.
    if (!ValidateRunOnStartup(engine, options.RunOnWindowsStartup, false, dialog).empty())
        return TOptionsOutcome::RunOnStartupRefused;
    StoreProgramOptions(engine, options);
    // Called only after StoreProgramOptions has written RunOnWindowsStartup into the preferences.
    engine.SetRunOnStartup();
    return outcome;
}

std::string SetProgramOptionsField(TProgramOptions& options, std::string_view name,
                                   std::string_view value) {
    // Exact, case-sensitive match on the names in kFields.
    const auto field =
        std::ranges::find_if(kFields, [name](const TNamedField& f) { return f.Name == name; });
    if (field == std::end(kFields)) return "Unknown option " + std::string(name) + ".";
    const std::string label(name);
    if (const auto* flag = std::get_if<bool TProgramOptions::*>(&field->Target)) {
        // Only the exact texts "0" and "1" are accepted; "true" or " 1" are refused.
        if (value != "0" && value != "1") return label + " takes 0 or 1.";
        options.*(*flag) = value == "1";
        return {};
    }
    // Every target that is not a flag is a TTextOption, so std::get cannot fail here.
    const auto& text = std::get<TTextOption>(field->Target);
    // ScanInterval and CheckTimeLimit have no Rule and take any text here; their range is checked
    // only when AcceptProgramOptions finds them different from stored.
    if (text.Rule) {
        std::string refusal = RefuseFieldText(*text.Rule, value, label);
        if (!refusal.empty()) return refusal;
    }
    // Reached only when no rule refused the value; a refusal returns above and leaves the field
    // unchanged.
    options.*text.Member = value;
    return {};
}

std::vector<std::pair<std::string, std::string>> ProgramOptionsFieldTexts(
    const TProgramOptions& options) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const TNamedField& field : kFields) {
        const auto* flag = std::get_if<bool TProgramOptions::*>(&field.Target);
        // Flags are written as "1" or "0", the texts SetProgramOptionsField takes for them; text
        // fields are written as held.
        texts.emplace_back(field.Name, flag ? (options.*(*flag) ? "1" : "0")
                                            : options.*std::get<TTextOption>(field.Target).Member);
    }
    return texts;
}

std::vector<std::string_view> ProgramOptionsFieldNames() {
    std::vector<std::string_view> names;
    // Same order as kFields, and so the same order as ProgramOptionsFieldTexts.
    for (const TNamedField& field : kFields) names.push_back(field.Name);
    return names;
}

}  // namespace orlith
