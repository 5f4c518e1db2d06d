/*
 * Checks how the engine's preferences, startup entries and data folders are loaded, saved and
 * derived, and how folder creation reports failure. Each engine test builds a TEngineFixture over
 * a temporary home and its registry. Restart reloads the engine from what that registry holds, so
 * writing values into a key and then restarting tests the load path. TOrlithTestAccess sets
 * preferences directly, and ForceFolder is driven with a recording dialog so its messages can be
 * compared.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "platform/Autostart.h"
#include "store/DataFolders.h"
#include "store/Preferences.h"
#include "store/RegistryKeys.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

// Returns the whole file as one string so a test can search it for a full line such as the Exec
// entry.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), {});
}

// Start at login is the one switch that starts off: a program joins the login only when
// its user says so.
TEST(Preferences, FirstStartHasTheDefaultsAndNoStartupEntry) {
    // A fresh home has no stored preferences, so every value below is a load-time default.
    test::TEngineFixture f;
    const TPreferences& p = f.Engine->Preferences();
    EXPECT_EQ(p.ScanInterval, 10);
    for (bool flag : {p.StartMinimized, p.CloseButtonMinimize, p.ConfirmationOnExit,
                      p.ConfirmationOnDelete, p.ConfirmationOnReset, p.UseColorRows})
        EXPECT_TRUE(flag);
    EXPECT_FALSE(p.RunOnWindowsStartup);
    EXPECT_FALSE(p.UseProxy);
    EXPECT_EQ(p.ProxyServer, "");
    EXPECT_EQ(p.DefaultSoundFile,
              (f.Home.Root() / "bin" / "Notification Sounds" / "RedAlert1.wav").string());
    EXPECT_EQ(p.AnonymousPassword(), kDefaultAnonymousEmail);

    // Start at login has two forms, the Run registry value and the autostart entry file, and
    // neither may exist yet.
    EXPECT_FALSE(f.Registry->OpenKey(kRunKey, true)->ValueExists(kRunValue));
    EXPECT_FALSE(std::filesystem::exists(AutostartEntryFile()));
}

TEST(Preferences, SavedValuesComeBackAndSteerTheStartupEntry) {
    test::TEngineFixture f;
    TPreferences changed = f.Engine->Preferences();
    changed.ScanInterval = 0;  // taken as stored
    changed.CheckTimeLimit = 90;
    changed.DefaultSoundFile = "/sounds/ding.wav";
    changed.RunOnWindowsStartup = true;
    changed.StartMinimized = changed.ConfirmationOnReset = false;
    // An empty email is stored as empty, yet AnonymousPassword still yields the default address
    // after the restart below.
    changed.FTPAnonymousEmail = "";
    changed.UseProxy = true;
    changed.ProxyServer = "proxy:8021";
    TOrlithTestAccess::Preferences(*f.Engine) = changed;
    f.Engine->SavePreferences();
    // Saving writes every preference, 13 values in all, whatever their values.
    EXPECT_EQ(f.Registry->OpenKey(kPreferencesKey, false)->ReadAllValues().size(), 13u);

    f.Restart();
    // The restarted engine must read back each field as saved, including the zero scan interval.
    EXPECT_EQ(f.Engine->Preferences(), changed);
    EXPECT_EQ(f.Engine->Preferences().AnonymousPassword(), kDefaultAnonymousEmail);
    // On, but run from a build folder: no entry names it.
    EXPECT_FALSE(f.Registry->OpenKey(kRunKey, true)->ValueExists(kRunValue));
    EXPECT_FALSE(std::filesystem::exists(AutostartEntryFile()));

    // Installed: the program in bin/, its shipped files in share/orlith/.
    std::filesystem::create_directories(f.Home.Root() / "share" / "orlith");
    std::filesystem::create_directories(f.Home.Root() / "bin");
    test::WriteFile(f.Home.Root() / "bin" / "orlith", "");
    // SetRunOnStartup acts on this flag, so it is set before the call.
    TOrlithTestAccess::Preferences(*f.Engine).RunOnWindowsStartup = true;
    EXPECT_TRUE(f.Engine->SetRunOnStartup());
    const std::string program = (f.Home.Root() / "bin" / "orlith").string();
    EXPECT_EQ(f.Registry->OpenKey(kRunKey, false)->ReadString(kRunValue), "\"" + program + "\"");
    EXPECT_NE(ReadFile(AutostartEntryFile()).find("Exec=\"" + program + "\"\n"), std::string::npos);
}

TEST(Preferences, AValueOfTheWrongTypeKeepsItsDefault) {
    test::TEngineFixture f;
    auto key = f.Registry->OpenKey(kPreferencesKey, true);
    // Each write uses the wrong type: a string where an integer is read, and an integer where a
    // string is read.
    key->WriteString("Scan Interval", "5");
    key->WriteInteger("Proxy Server", 5);
    key->WriteInteger("Use Proxy", 2);
    f.Restart();
    EXPECT_EQ(f.Engine->Preferences().ScanInterval, 10);
    EXPECT_EQ(f.Engine->Preferences().ProxyServer, "");
    // The integer 2 under Use Proxy turns the proxy on, unlike the two mistyped values above,
    // which keep their defaults.
    EXPECT_TRUE(f.Engine->Preferences().UseProxy);
}

// A stored sound that is gone (the installed tree moved) plays the shipped one; a chosen
// file that exists, or none at all, stays as chosen.
TEST(Preferences, AMissingDefaultSoundReadsAsTheShippedOne) {
    test::TEngineFixture f;
    const std::string shipped = f.Engine->Preferences().DefaultSoundFile;
    const std::string chosen = (f.Home.Root() / "ding.wav").string();
    test::WriteFile(chosen, "RIFF");
    // The stored path is replaced by the shipped one only when the stored file is missing and the
    // shipped file exists. An existing file, or an empty path, is read back unchanged.
    const struct {
        std::string Stored;
        bool Shipped;  // whether the shipped sound is there
        std::string Read;
    } cases[] = {
        {"/old/tree/share/orlith/Notification Sounds/RedAlert1.wav", true, shipped},
        {"/old/tree/share/orlith/Notification Sounds/RedAlert1.wav", false,
         "/old/tree/share/orlith/Notification Sounds/RedAlert1.wav"},
        {chosen, true, chosen},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Stored);
        // The shipped sound's folder is cleared on every case, so its presence depends only on
        // c.Shipped.
        std::filesystem::remove_all(std::filesystem::path(shipped).parent_path());
        if (c.Shipped) {
            std::filesystem::create_directories(std::filesystem::path(shipped).parent_path());
            test::WriteFile(shipped, "RIFF");
        }
        f.Registry->OpenKey(kPreferencesKey, true)->WriteString("Default Sound File", c.Stored);
        f.Restart();
        EXPECT_EQ(f.Engine->Preferences().DefaultSoundFile, c.Read);
    }
}

TEST(AutostartEntry, QuotesProgramPathsThatNeedIt) {
    test::TTempHome home;
    // In the expected line the path is in double quotes and each $, " and ` gets a backslash,
    // which is itself doubled. A backslash becomes four, so the input \" becomes six backslashes
    // and a quote.
    ASSERT_TRUE(WriteAutostartEntry("/opt/my apps/$x\\\"or`lith"));
    EXPECT_NE(ReadFile(AutostartEntryFile())
                  .find("Exec=\"/opt/my apps/\\\\$x\\\\\\\\\\\\\"or\\\\`lith\"\n"),
              std::string::npos)
        << ReadFile(AutostartEntryFile());
}

TEST(DataFolders, FollowTheShellFoldersValues) {
    test::TEngineFixture f;
    const std::string data = f.Home.DataHome().string();
    // Every data folder lies under the data home's Orlith folder and ends with a slash, and the
    // personal folder is Documents under the home.
    EXPECT_EQ(f.Engine->Folders().DataFolder, data + "/Orlith/");
    EXPECT_EQ(f.Engine->Folders().SignaturesFolder, data + "/Orlith/Signatures/");
    EXPECT_EQ(f.Engine->Folders().EventsFolder, data + "/Orlith/Events/");
    EXPECT_EQ(f.Engine->Folders().PersonalFolder, (f.Home.Root() / "Documents").string() + "/");
    // ForceDataFolders creates the folders on disk, down to Events.
    EXPECT_TRUE(f.Engine->ForceDataFolders());
    EXPECT_TRUE(std::filesystem::is_directory(f.Engine->Folders().EventsFolder));

    // Without the shell folders key, the data folder falls back to a relative path and the
    // personal folder to empty.
    f.Registry->DeleteKey(kShellFoldersKey);
    f.Restart();
    EXPECT_EQ(f.Engine->Folders().DataFolder, "Orlith/");  // relative, as without the value
    EXPECT_EQ(f.Engine->Folders().PersonalFolder, "");
}

TEST(ForceFolder, SaysWhyAFolderCannotBeMade) {
    test::TTempHome home;
    test::TRecordingDialog dialog;
    const std::string existing = home.Root().string();
    EXPECT_TRUE(ForceFolder(existing, kCannotContinueMessage, dialog));
    // A nested path that does not exist yet is created in one call, and success shows no dialog.
    EXPECT_TRUE(ForceFolder(existing + "/a/b/c/", "", dialog));
    EXPECT_TRUE(dialog.Shown.empty());

    std::ofstream(home.Root() / "file") << "x";
    const std::string blocked = (home.Root() / "file" / "sub").string();
    // The path runs through a regular file, so creation fails with the system's reason text.
    EXPECT_FALSE(ForceFolder(blocked, kCannotContinueMessage, dialog));
    ASSERT_EQ(dialog.Shown.size(), 1u);
    EXPECT_EQ(dialog.Shown[0].Caption, "Error: Directory creation failed");
    EXPECT_EQ(dialog.Shown[0].Kind, mkError);
    // The lines are joined with \r, and the caller's message follows a blank line.
    EXPECT_EQ(dialog.Shown[0].Text,
              "Cannot create directory\r" + blocked +
                  "\rReason: Not a directory\r\rOrlith cannot continue and will be shut down.");
    // With an empty message the text ends at the reason.
    EXPECT_FALSE(ForceFolder(blocked, "", dialog));
    EXPECT_EQ(dialog.Shown[1].Text,
              "Cannot create directory\r" + blocked + "\rReason: Not a directory");
}

}  // namespace
}  // namespace orlith
