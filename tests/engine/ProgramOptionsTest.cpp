/*
 * Tests the program options path: the per-field validators, AcceptProgramOptions, which trims and
 * checks an edited set against the stored one, ApplyProgramOptions, which stores preferences and
 * keeps the login autostart entry and the run value in step, StoreProgramOptions, which feeds a
 * running check cycle, and SetProgramOptionsField, which sets one option by its preference name.
 * Each validator returns the first line of its error, or empty on success, and shows a warning
 * only when its flag is false. ProgramOptionsTest reads saved state back through a restart, so the
 * checks cover what was persisted.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "engine/Orlith.h"
#include "engine/ProgramOptions.h"
#include "platform/Autostart.h"
#include "store/RegistryKeys.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

namespace fs = std::filesystem;

using TCheck = std::function<std::string(std::string_view, bool, TMessageDialog&)>;

// One validator call: the validator, the input text and the full expected message, whose second
// line follows a '\r'.
struct TValidatorCase {
    TCheck Check;
    std::string Text;
    std::string Message;  // error text and its second line; empty when the value passes
};

TEST(ProgramOptionsValidators, AcceptAndRefuseWithTheirTexts) {
    // A temporary home holds a real sound file, so the existing-file case can pass.
    test::TTempHome home;
    const std::string sound = (home.Root() / "ding.wav").string();
    std::ofstream(sound) << "RIFF";
    const std::string interval =
        "The monitoring interval is invalid.\rPlease enter a value from 1 to 9999.";
    const std::string limit =
        "The check time limit is invalid.\rPlease enter a value from 1 to 1440.";
    const std::string soundFile =
        "Default Notification Sound file is invalid.\rPlease select a valid file or clear the "
        "field.";
    const std::string badPort =
        "An invalid port is specified for the proxy server.\rPlease select a valid port or "
        "leave it as default.";
    // These cases cover the accepted bounds, leading zeros ("0010"), a number too large to fit, a
    // directory given as a sound file, an empty sound that passes, and a proxy port from 1 to
    // 65535.
    const TValidatorCase cases[] = {
        {ValidateScanInterval, "1", ""},
        {ValidateScanInterval, "9999", ""},
        {ValidateScanInterval, "0010", ""},
        {ValidateScanInterval, "0", interval},
        {ValidateScanInterval, "", interval},
        {ValidateScanInterval, "10000", interval},
        {ValidateScanInterval, "-5", interval},
        {ValidateScanInterval, "1.5", interval},
        {ValidateScanInterval, "99999999999", interval},
        {ValidateCheckTimeLimit, "1", ""},
        {ValidateCheckTimeLimit, "1440", ""},
        {ValidateCheckTimeLimit, "0", limit},
        {ValidateCheckTimeLimit, "1441", limit},
        {ValidateCheckTimeLimit, "", limit},
        {ValidateDefaultSoundFile, "", ""},
        {ValidateDefaultSoundFile, sound, ""},
        {ValidateDefaultSoundFile, sound + ".missing", soundFile},
        {ValidateDefaultSoundFile, home.Root().string(), soundFile},
        {ValidateProxyServer, "proxy.example.org", ""},
        {ValidateProxyServer, "proxy:8080", ""},
        {ValidateProxyServer, "proxy:65535", ""},
        {ValidateProxyServer, ":8080", ""},  // a colon first is part of a bare host
        {ValidateProxyServer, "",
         "Proxy server is blank.\rPlease disable Proxy settings or enter a valid proxy server."},
        {ValidateProxyServer, "proxy:", badPort},
        {ValidateProxyServer, "proxy:http", badPort},
        {ValidateProxyServer, "proxy:0", badPort},
        {ValidateProxyServer, "proxy:99999", badPort},
    };
    for (const auto& c : cases) {
        test::TRecordingDialog dialog;
        // The expected return is the message up to '\r': for the interval message that is "The
        // monitoring interval is invalid."; for an empty message find gives npos and substr keeps
        // the empty string.
        const std::string error = c.Message.substr(0, c.Message.find('\r'));
        // With the flag true the validator must stay silent; the second call with false may show
        // exactly one warning with the full two-line text.
        EXPECT_EQ(c.Check(c.Text, true, dialog), error) << c.Text;
        EXPECT_TRUE(dialog.Shown.empty());
        EXPECT_EQ(c.Check(c.Text, false, dialog), error) << c.Text;
        if (c.Message.empty()) {
            EXPECT_TRUE(dialog.Shown.empty()) << c.Text;
            continue;
        }
        ASSERT_EQ(dialog.Shown.size(), 1u) << c.Text;
        EXPECT_EQ(dialog.Shown[0].Caption, "Invalid Data");
        EXPECT_EQ(dialog.Shown[0].Text, c.Message);
        EXPECT_EQ(dialog.Shown[0].Kind, mkWarning);
    }
}

class ProgramOptionsTest : public ::testing::Test {
protected:
    // Restarts the fixture and returns the preferences as loaded, that is, what was stored.
    TPreferences Stored() {
        F.Restart();
        return F.Engine->Preferences();
    }
    // Returns nullopt when the run key does not exist, so a test can tell "no entry" from any
    // stored value.
    std::optional<std::string> RunValue() {
        auto key = F.Registry->OpenKey(kRunKey, false);
        if (!key) return std::nullopt;
        return key->ReadString(kRunValue);
    }
    // The fixture's window program as an install lays it out: the program in bin/, its
    // shipped files in share/orlith/.
    void InstallWindowProgram() {
        // The share/orlith folder is what turns the bin program into an installed one; without it,
        // turning on start at login is refused, as shown in the start-at-login test below.
        fs::create_directories(F.Home.Root() / "share" / "orlith");
        fs::create_directories(F.Home.Root() / "bin");
        std::ofstream(F.Home.Root() / "bin" / "orlith") << "#!/bin/sh\n";
    }

    test::TEngineFixture F;
};

// Trimming turns " 15 " into "15" and a blank sound file into "", and " bad: " is trimmed but not
// checked because the proxy is off.
TEST_F(ProgramOptionsTest, OkTrimsChecksInOrderAndLeavesAClearedProxyUnchecked) {
    const TProgramOptions stored = LoadProgramOptions(F.Engine->Preferences());
    TProgramOptions options = stored;
    options.ScanInterval = " 15 ";
    options.DefaultSoundFile = "  ";
    options.FTPAnonymousEmail = " me@example.org ";
    options.UseProxy = false;
    options.ProxyServer = " bad: ";
    EXPECT_EQ(AcceptProgramOptions(options, stored, F.Dialog), TOptionsOutcome::Accepted);
    EXPECT_EQ(options.ScanInterval, "15");
    EXPECT_EQ(options.DefaultSoundFile, "");
    EXPECT_EQ(options.FTPAnonymousEmail, "me@example.org");
    EXPECT_EQ(options.ProxyServer, "bad:");

    // Each refusal edits a copy of the accepted options and must show exactly one message.
    const struct {
        std::function<void(TProgramOptions&)> Edit;
        TOptionsOutcome Outcome;
    } refusals[] = {
        {[](auto& o) { o.ScanInterval = "0"; }, TOptionsOutcome::ScanIntervalRefused},
        {[](auto& o) { o.DefaultSoundFile = "/no/such.wav"; },
         TOptionsOutcome::DefaultSoundFileRefused},
        {[](auto& o) { o.UseProxy = true; }, TOptionsOutcome::ProxyServerRefused},
        {[](auto& o) {
             // Both the interval and the proxy fail here, but only the interval, checked first, is
             // reported.
             o.ScanInterval = "";
             o.UseProxy = true;
         },
         TOptionsOutcome::ScanIntervalRefused},  // the first failing check speaks, alone
    };
    for (const auto& r : refusals) {
        TProgramOptions edited = options;
        r.Edit(edited);
        F.Dialog.Shown.clear();
        EXPECT_EQ(AcceptProgramOptions(edited, stored, F.Dialog), r.Outcome);
        EXPECT_EQ(F.Dialog.Shown.size(), 1u);
    }
}

// The login entry follows the start-up switch, and all other options are compared against what was
// stored.
TEST_F(ProgramOptionsTest, StoreSavesEveryOptionAndFollowsTheStartUpSwitch) {
    InstallWindowProgram();
    const TPreferences before = F.Engine->Preferences();
    // A first start joins nothing to the login.
    ASSERT_FALSE(before.RunOnWindowsStartup);
    ASSERT_FALSE(fs::exists(AutostartEntryFile()));
    ASSERT_EQ(RunValue(), std::nullopt);

    TProgramOptions options = LoadProgramOptions(before);
    options.ScanInterval = "25";
    options.DefaultSoundFile = "";
    options.RunOnWindowsStartup = false;
    options.StartMinimized = false;
    options.CloseButtonMinimize = false;
    options.UseColorRows = false;
    options.ConfirmationOnExit = false;
    options.ConfirmationOnDelete = false;
    options.ConfirmationOnReset = false;
    options.FTPAnonymousEmail = "me@example.org";
    options.UseProxy = true;
    options.ProxyServer = "proxy.example.org:3128";
    // With the start-up switch off, neither the autostart file nor the run value is written.
    EXPECT_EQ(ApplyProgramOptions(*F.Engine, options), TOptionsOutcome::Accepted);
    EXPECT_FALSE(fs::exists(AutostartEntryFile()));
    EXPECT_EQ(RunValue(), std::nullopt);

    // Fields not set here keep TPreferences' defaults, which a first start also has.
    TPreferences expected;
    expected.ScanInterval = 25;
    expected.DefaultSoundFile = "";
    expected.RunOnWindowsStartup = expected.StartMinimized = expected.CloseButtonMinimize = false;
    expected.UseColorRows = expected.ConfirmationOnExit = false;
    expected.ConfirmationOnDelete = expected.ConfirmationOnReset = false;
    expected.FTPAnonymousEmail = "me@example.org";
    expected.UseProxy = true;
    expected.ProxyServer = "proxy.example.org:3128";
    EXPECT_EQ(Stored(), expected);
    // Loading the stored preferences back gives the same options, so the conversion holds in both
    // directions.
    EXPECT_EQ(LoadProgramOptions(F.Engine->Preferences()), options);

    // Turning the switch on writes both the autostart file and the quoted program path as the run
    // value.
    options.RunOnWindowsStartup = true;
    EXPECT_EQ(ApplyProgramOptions(*F.Engine, options), TOptionsOutcome::Accepted);
    EXPECT_TRUE(fs::exists(AutostartEntryFile()));
    EXPECT_EQ(RunValue(), "\"" + (F.Home.Root() / "bin" / "orlith").string() + "\"");
}

// Start at login is turned on first, so the refused edit below, which also turns it off, can be
// seen to leave the entry in place.
TEST_F(ProgramOptionsTest, RefusedOptionsChangeNothing) {
    InstallWindowProgram();
    TProgramOptions on = LoadProgramOptions(F.Engine->Preferences());
    on.DefaultSoundFile = "";  // the fixture ships no sound
    on.RunOnWindowsStartup = true;
    ASSERT_EQ(ApplyProgramOptions(*F.Engine, on), TOptionsOutcome::Accepted);
    const TPreferences before = F.Engine->Preferences();
    TProgramOptions options = LoadProgramOptions(before);
    options.RunOnWindowsStartup = false;
    options.ScanInterval = "10000";
    EXPECT_EQ(ApplyProgramOptions(*F.Engine, options), TOptionsOutcome::ScanIntervalRefused);
    EXPECT_EQ(F.Engine->Preferences(), before);
    EXPECT_TRUE(fs::exists(AutostartEntryFile()));
    EXPECT_EQ(Stored(), before);
}

// Values stored before and gone stale since (a sound file removed with an old install, a
// number out of range, a blank proxy) block no change of another option; a stale value
// that is edited is checked.
TEST_F(ProgramOptionsTest, OnlyTheChangedValuesAreChecked) {
    // Stale values are written straight into the registry: a missing sound file, interval 0, a
    // limit of 5000 above 1440, and the proxy on with a blank server.
    auto key = F.Registry->OpenKey(kPreferencesKey, true);
    key->WriteString("Default Sound File", (F.Home.Root() / "gone.wav").string());
    key->WriteInteger("Scan Interval", 0);
    key->WriteInteger("Check Time Limit", 5000);
    key->WriteInteger("Use Proxy", 1);
    key->WriteString("Proxy Server", "");
    const TPreferences stale = Stored();

    TProgramOptions options = LoadProgramOptions(stale);
    options.ConfirmationOnExit = false;
    F.Dialog.Shown.clear();
    // Only the exit confirmation changed, so none of the stale values is checked and no message
    // appears.
    EXPECT_EQ(ApplyProgramOptions(*F.Engine, options), TOptionsOutcome::Accepted);
    EXPECT_TRUE(F.Dialog.Shown.empty());
    TPreferences expected = stale;
    expected.ConfirmationOnExit = false;
    EXPECT_EQ(Stored(), expected);

    // Editing a stale value gets it checked: "-1" is refused.
    options.ScanInterval = "-1";
    EXPECT_EQ(ApplyProgramOptions(*F.Engine, options), TOptionsOutcome::ScanIntervalRefused);
    // Reloading brings the interval back to its unedited stale 0, so only the edited proxy
    // "proxy:http" is checked and refused.
    options = LoadProgramOptions(expected);
    options.ProxyServer = "proxy:http";
    EXPECT_EQ(ApplyProgramOptions(*F.Engine, options), TOptionsOutcome::ProxyServerRefused);
    // Neither refusal stored anything.
    EXPECT_EQ(Stored(), expected);
}

// Only an installed program joins the login; one run from a build folder says so and keeps
// the switch off. A switch that is on already stays on wherever the program runs.
TEST_F(ProgramOptionsTest, StartAtLoginIsTurnedOnOnlyForAnInstalledProgram) {
    const std::string program = (F.Home.Root() / "bin" / "orlith").string();
    // Turns start at login on from the current preferences and returns the outcome.
    const auto turnOn = [this] {
        TProgramOptions options = LoadProgramOptions(F.Engine->Preferences());
        options.DefaultSoundFile = "";  // the fixture ships no sound
        options.RunOnWindowsStartup = true;
        return ApplyProgramOptions(*F.Engine, options);
    };
    fs::create_directories(F.Home.Root() / "bin");
    // Without share/orlith the program counts as a build folder, so the switch is refused with a
    // message naming the program path and stays off.
    std::ofstream(program) << "#!/bin/sh\n";  // a build folder: no shipped files installed
    F.Dialog.Shown.clear();
    EXPECT_EQ(turnOn(), TOptionsOutcome::RunOnStartupRefused);
    ASSERT_EQ(F.Dialog.Shown.size(), 1u);
    EXPECT_EQ(F.Dialog.Shown[0].Text, "Orlith cannot start when you log in: " + program +
                                          " is not installed.\rInstall Orlith and turn this on "
                                          "in the installed program.");
    EXPECT_FALSE(Stored().RunOnWindowsStartup);
    EXPECT_FALSE(fs::exists(AutostartEntryFile()));

    // Once installed, the autostart entry runs the quoted program path and names the orlith icon.
    InstallWindowProgram();
    EXPECT_EQ(turnOn(), TOptionsOutcome::Accepted);
    const std::string entry = test::ReadFile(AutostartEntryFile());
    EXPECT_NE(entry.find("Exec=\"" + program + "\"\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("Icon=orlith\n"), std::string::npos) << entry;

    // With the shipped files gone again, a switch that is already on is accepted with no message
    // and stays on.
    fs::remove_all(F.Home.Root() / "share");
    F.Dialog.Shown.clear();
    EXPECT_EQ(turnOn(), TOptionsOutcome::Accepted);
    EXPECT_TRUE(F.Dialog.Shown.empty());
    EXPECT_TRUE(Stored().RunOnWindowsStartup);
}

TEST_F(ProgramOptionsTest, IntervalReachesARunningCheckCycleAndColorRowsChangeIsReported) {
    // A Qt application is created before the check cycle starts.
    test::EnsureQtApplication();
    TAlertActions alerts;
    TCheckCycle& cycle = F.Engine->StartCheckCycle(alerts);
    TProgramOptions options = LoadProgramOptions(F.Engine->Preferences());
    options.ScanInterval = "7";
    // StoreProgramOptions returns whether the row coloring changed, so an interval change alone
    // gives false, and 7 minutes reach the cycle as 7 * 60000 = 420000 ms.
    EXPECT_FALSE(StoreProgramOptions(*F.Engine, options));
    EXPECT_EQ(cycle.ScanIntervalMilliseconds(), 7 * 60'000);
    options.UseColorRows = !options.UseColorRows;
    EXPECT_TRUE(StoreProgramOptions(*F.Engine, options));
}

// SetProgramOptionsField returns empty on success or the reason for refusal; it checks only the
// field's characters, length and name, so range checks are left to the validators.
TEST(ProgramOptionsField, SetByPreferenceNameOrRefusedWithAReason) {
    const struct {
        const char* Name;
        std::string Value;
        std::string Error;
    } cases[] = {
        {"ScanInterval", "15", ""},
        {"ScanInterval", "abc", ""},  // ValidateScanInterval speaks for it
        {"RunOnWindowsStartup", "0", ""},
        {"UseProxy", "1", ""},
        {"ProxyServer", "proxy-1.example.org:3128", ""},
        {"FTPAnonymousEmail", "me_1@example.org", ""},
        {"DefaultSoundFile", "/usr/share/sounds/a b.wav", ""},
        {"UseProxy", "true", "UseProxy takes 0 or 1."},
        {"ProxyServer", "http://proxy",
         "ProxyServer may hold only letters, digits and the characters - _ . :"},
        {"FTPAnonymousEmail", "me+x@example.org",
         "FTPAnonymousEmail may hold only letters, digits and the characters - _ . @"},
        {"DefaultSoundFile", "a?.wav", "DefaultSoundFile may not contain any of * ? \" < > |."},
        {"DefaultSoundFile", "a\tb", "DefaultSoundFile may not contain control characters."},
        {"ProxyServer", std::string(256, 'p'), "ProxyServer is longer than 255 characters."},
        {"ScanEnabled", "1", "Unknown option ScanEnabled."},
    };
    for (const auto& c : cases) {
        TProgramOptions options;
        EXPECT_EQ(SetProgramOptionsField(options, c.Name, c.Value), c.Error) << c.Name;
    }
    // Fields set by name land on their matching members, and every other field keeps its default.
    TProgramOptions options;
    SetProgramOptionsField(options, "UseProxy", "1");
    SetProgramOptionsField(options, "ScanInterval", "15");
    TProgramOptions expected;
    expected.UseProxy = true;
    expected.ScanInterval = "15";
    EXPECT_EQ(options, expected);
}

}  // namespace
}  // namespace orlith
