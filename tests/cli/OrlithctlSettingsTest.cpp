/*
 * Checks the commands that change stored settings from the command line. set changes a
 * connection's fields, prefs changes the program options and the start-at-login entry, and import
 * reads connection lines. Every test starts with one anonymous connection named "site", added in
 * SetUp. Refusals go through ExpectRefusals, which compares a StoreDump taken before each command
 * with one taken after. A refusal exits with kExitRefused when a value fails its check, and with
 * kExitUsage when the command line itself is malformed. The prefs tests that care about the
 * start-at-login entry run copies of the orlithctl binary from laid-out folders through
 * CtlProcessAt, because the program's own location decides whether it counts as installed.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "cli/CliCommands.h"
#include "cli/CliHarness.h"
#include "engine/ConnectionSettings.h"
#include "support/ImportLines.h"

namespace orlith {
namespace {

using namespace test;
namespace fs = std::filesystem;

class OrlithctlSettingsTest : public ::testing::Test {
protected:
    // Because of this, list output and import results in every test also include "site".
    void SetUp() override {
        ASSERT_EQ(Ctl({"add", "site", "ftp.example.org", "--anonymous"}).Exit, kExitOk);
    }

    // Runs each refused command and checks that it said why and stored nothing.
    void ExpectRefusals(const std::vector<std::pair<std::vector<std::string>, std::string>>& cases,
                        int exit) {
        for (const auto& [args, said] : cases) {
            SCOPED_TRACE(::testing::PrintToString(args));
            // The dump is taken again for each case, so a case that wrongly wrote something is
            // blamed on itself rather than on the case after it.
            const auto before = StoreDump(Home);
            const TRun run = Ctl(args);
            EXPECT_EQ(run.Exit, exit);
            EXPECT_TRUE(Holds(run.Err, said));
            EXPECT_EQ(StoreDump(Home), before);
        }
    }

    TTempHome Home;
    TTemporaryFolder Temporary{Home.Root() / "tmp"};  // where the import's error file goes
};

TEST_F(OrlithctlSettingsTest, SetStoresThePanelsFieldsAsApplyWould) {
    // A file that only begins with "RIFF" is enough for set to accept it as NotifySound.
    const fs::path sound = Home.Root() / "ding.wav";
    std::ofstream(sound) << "RIFF";
    // Several values carry extra whitespace or case: two leading spaces before the sound path and
    // " WALK " for the listing method. The file filter is given with LF line ends and a trailing
    // newline, and the directory filter is empty.
    const TRun run = Ctl({"set", "site", "AlertOnDeleted=0", "NotifyLaunchAppChecked=1",
                          "NotifyLaunchApp=/usr/bin/logger", "NotifySound=  " + sound.string(),
                          "FileFilterMode=1", "FileFilter=.tmp\n.bak\n",
                          "DirectoryFilter=", "FilterLinkItems=0", "ListingMethod= WALK "});
    ASSERT_EQ(run.Exit, kExitOk) << run.Err;

    const TStoreEngine store(Home);
    const TDb& db = store.Named("site");
    EXPECT_FALSE(db.AlertOnDeleted);
    EXPECT_TRUE(db.AlertOnAdded);  // untouched
    EXPECT_TRUE(db.NotifyLaunchAppChecked);
    EXPECT_EQ(db.NotifyLaunchApp, "/usr/bin/logger");
    // The two leading spaces were trimmed off the path.
    EXPECT_EQ(db.NotifySound, sound.string());  // trimmed
    EXPECT_EQ(db.FileFilterMode, 1);
    // The LF-separated ".tmp\n.bak\n" is stored with CRLF between entries and no trailing line
    // break.
    EXPECT_EQ(db.FileFilter, ".tmp\r\n.bak");
    EXPECT_FALSE(db.FilterLinkItems);
    // " WALK " is trimmed and matched without regard to case.
    EXPECT_EQ(db.ListingMethod, TListingMethod::Walk);

    // An empty NotifySound does not store an empty string; it falls back to kUseDefaultSound.
    ASSERT_EQ(Ctl({"set", "site", "NotifySound="}).Exit, kExitOk);
    EXPECT_EQ(TStoreEngine(Home).Named("site").NotifySound, kUseDefaultSound);
}

// The panel disables, and so clears, the notification switches while no alert that could
// raise them is on; error fixing alone raises none.
TEST_F(OrlithctlSettingsTest, SetLeavesTheNotificationsAsThePanelsEnablingRuleDoes) {
    // Turns off the four alerts that can raise notifications, leaves error fixing on, and asks for
    // the launch-app notification in the same command.
    const std::vector<std::string> noAlerts{"set",
                                            "site",
                                            "AlertOnModified=0",
                                            "AlertOnDeleted=0",
                                            "AlertOnAdded=0",
                                            "AlertOnErrorRaising=0",
                                            "AlertOnErrorFixing=1",
                                            "NotifyLaunchAppChecked=1",
                                            "NotifyLaunchApp=/usr/bin/logger"};
    ASSERT_EQ(Ctl(noAlerts).Exit, kExitOk);
    const TStoreEngine store(Home);
    const TDb& off = store.Named("site");
    // All three switches end up off, including the launch-app one that this very command asked
    // for.
    EXPECT_FALSE(off.NotifyPopupChecked || off.NotifySoundChecked || off.NotifyLaunchAppChecked);

    // Each of the four alerts, on by itself, is enough to let the popup switch stay on.
    for (const char* alert :
         {"AlertOnModified=1", "AlertOnDeleted=1", "AlertOnAdded=1", "AlertOnErrorRaising=1"}) {
        SCOPED_TRACE(alert);
        // Resets to the no-alert state first, so that only the one alert under test is on.
        ASSERT_EQ(Ctl(noAlerts).Exit, kExitOk);
        ASSERT_EQ(Ctl({"set", "site", alert, "NotifyPopupChecked=1"}).Exit, kExitOk);
        EXPECT_TRUE(TStoreEngine(Home).Named("site").NotifyPopupChecked);
    }
}

TEST_F(OrlithctlSettingsTest, SetChangesTheTlsModeAndTheTrustedFingerprint) {
    std::string canonical;
    // Builds "0A:0A:…:0A", 32 pairs joined by colons, which is already in the canonical form.
    for (int i = 0; i < 32; ++i) canonical += (i ? ":" : "") + std::string("0A");
    // 64 lower-case digits without separators, 32 of '0' followed by 32 of 'a'. The canonical form
    // is 16 "00" pairs then 16 "AA" pairs.
    ASSERT_EQ(Ctl({"set", "site", "TLSMode=explicit",
                   "TLSFingerprint=" + std::string(32, '0') + std::string(32, 'a')})
                  .Exit,
              kExitOk);
    const TStoreEngine store(Home);
    const TDb& db = store.Named("site");
    EXPECT_EQ(db.TLSMode, tmExplicit);
    // Put into the canonical form: upper case, the pairs separated by colons.
    std::string expected;
    for (int i = 0; i < 32; ++i) expected += std::string(i ? ":" : "") + (i < 16 ? "00" : "AA");
    EXPECT_EQ(db.TLSFingerprint, expected);
    // The mode is matched without regard to case, and a fingerprint that is already canonical is
    // stored exactly as given.
    ASSERT_EQ(Ctl({"set", "site", "TLSMode=IMPLICIT", "TLSFingerprint=" + canonical}).Exit,
              kExitOk);
    EXPECT_EQ(TStoreEngine(Home).Named("site").TLSMode, tmImplicit);
    EXPECT_EQ(TStoreEngine(Home).Named("site").TLSFingerprint, canonical);
    const Rows rows = Split(Ctl({"list"}).Out);
    ASSERT_EQ(rows.size(), 1u);
    // The list row has 13 columns, with the TLS mode at index 11 and the fingerprint at index 12.
    ASSERT_EQ(rows[0].size(), 13u);
    EXPECT_EQ(rows[0][11], "implicit");
    EXPECT_EQ(rows[0][12], canonical);
    // TLS turned off, with an empty fingerprint clearing the trusted key.
    ASSERT_EQ(Ctl({"set", "site", "TLSMode=off", "TLSFingerprint="}).Exit, kExitOk);
    EXPECT_EQ(TStoreEngine(Home).Named("site").TLSMode, tmOff);
    EXPECT_EQ(TStoreEngine(Home).Named("site").TLSFingerprint, "");

    ExpectRefusals({{{"set", "site", "TLSMode=ssl"}, "TLSMode takes off, explicit or implicit."},
                    {{"set", "site", "TLSMode=explicit", "TLSFingerprint=AB:CD"},
                     "TLSFingerprint takes the 64 hexadecimal digits"}},
                   kExitRefused);
}

TEST_F(OrlithctlSettingsTest, SetRefusesWhatThePanelRefusesAndStoresNothing) {
    // Every case here is a value that fails its check, so each one exits kExitRefused and the
    // store stays as it was.
    ExpectRefusals(
        {
            {{"set", "site", "AlertOnAdded=yes"}, "AlertOnAdded takes 0 or 1."},
            {{"set", "site", "FileFilterMode=2"}, "FileFilterMode takes 0 or 1."},
            {{"set", "site", "ListingMethod=fast"},
             "Listing method must be auto, recursive or walk."},
            {{"set", "site", "NotifyLaunchApp=a|b"}, "may not contain any of"},
            {{"set", "site", "NotifyLaunchApp=a\nb"}, "may not contain control characters"},
            {{"set", "site", "NotifySound=/no/such.wav"}, "Sound file is invalid."},
            {{"set", "site", "FileFilterMode=1", "FileFilter= "}, "Missed file types."},
            // One refused field keeps the others from being stored as well.
            {{"set", "site", "AlertOnAdded=0", "AlertOnDeleted=2"}, "AlertOnDeleted takes 0 or 1."},
            {{"set", "nosuch", "AlertOnAdded=0"}, "No connection is named \"nosuch\"."},
            // The place is checked as the new-connection dialog checks it.
            {{"set", "site", "AlertOnAdded=0", "Host=:21"}, "FTP Host"},
            {{"set", "site", "Host=h:99999"}, "port"},
            {{"set", "site", "Host=a b"}, "Host may"},
            {{"set", "site", "Recursive=yes"}, "Recursive takes 0 or 1."},
            {{"set", "site", "RemoteDirectory=/a\tb"}, "may not contain control characters"},
        },
        kExitRefused);
    // An unknown field, a missing assignment or one without a name is a malformed command line, so
    // these exit kExitUsage. The unknown-field message goes on to list the valid field names.
    ExpectRefusals({{{"set", "site", "Colour=1"},
                     "unknown field Colour; the fields are Host, Username, RemoteDirectory, "
                     "Recursive, AlertOnModified, AlertOnDeleted,"},
                    {{"set", "site"}, "FIELD=VALUE expected"},
                    {{"set", "site", "AlertOnAdded"}, "is not FIELD=VALUE"},
                    {{"set", "site", "=1"}, "is not FIELD=VALUE"}},
                   kExitUsage);
}

TEST_F(OrlithctlSettingsTest, PrefsShowsAndSetsTheProgramOptions) {
    // With no assignments, prefs prints every option as a FIELD=VALUE line.
    const TRun shown = Ctl({"prefs"});
    ASSERT_EQ(shown.Exit, kExitOk) << shown.Err;
    EXPECT_TRUE(Holds(shown.Out, "ScanInterval=10\nCheckTimeLimit=15\n"));
    EXPECT_TRUE(Holds(shown.Out, "UseProxy=0\nProxyServer=\n"));
    // A fresh store has both switches of the program state off, as a first start does.
    EXPECT_TRUE(Holds(shown.Out, "ScanEnabled=0\nSoundEnabled=0\n"));
    // Fifteen lines, one per option.
    EXPECT_EQ(Split(shown.Out).size(), 15U);

    // " 15 " is trimmed before it is checked. SoundEnabled is one of the program-state switches,
    // not a dialog option, yet prefs sets it too.
    const TRun set =
        Ctl({"prefs", "ScanInterval= 15 ", "UseProxy=1", "ProxyServer=proxy.lan:8021",
             "FTPAnonymousEmail=me@example.org", "SoundEnabled=1", "CheckTimeLimit=90"});
    ASSERT_EQ(set.Exit, kExitOk) << set.Err;
    const std::string now = Ctl({"prefs"}).Out;
    for (const char* line : {"ScanInterval=15\n", "CheckTimeLimit=90\n", "UseProxy=1\n",
                             "ProxyServer=proxy.lan:8021\n", "FTPAnonymousEmail=me@example.org\n",
                             "SoundEnabled=1\n", "ScanEnabled=0\n"})
        EXPECT_TRUE(Holds(now, line));
    // The switch lands in the engine's stored state, not only in the printed output.
    EXPECT_TRUE(TStoreEngine(Home).Engine->State().SoundEnabled);

    // The two state switches change independently of each other in one command.
    ASSERT_EQ(Ctl({"prefs", "SoundEnabled=0", "ScanEnabled=1"}).Exit, kExitOk);
    EXPECT_TRUE(Holds(Ctl({"prefs"}).Out, "ScanEnabled=1\nSoundEnabled=0\n"));
}

// The entry starts the window: only setting RunOnWindowsStartup writes or removes it, and
// never for a window program that is not there (a copy of orlithctl stands alone).
TEST_F(OrlithctlSettingsTest, PrefsTouchesTheStartAtLoginEntryOnlyWhenAskedTo) {
    // The entry is looked for in the autostart folder of the test home's config directory.
    const fs::path entry = Home.ConfigHome() / "autostart" / "orlith.desktop";
    // A change that does not name RunOnWindowsStartup creates no entry.
    ASSERT_EQ(Ctl({"prefs", "ScanInterval=12"}).Exit, kExitOk);
    EXPECT_FALSE(fs::exists(entry));

    // A lone copy of orlithctl, with no window program beside it.
    const fs::path alone = Home.Root() / "alone";
    fs::create_directories(alone);
    fs::copy_file(ORLITHCTL_PATH, alone / "orlithctl");
    const auto before = StoreDump(Home);
    const TRun refused =
        CtlProcessAt(alone / "orlithctl", Home, {"prefs", "RunOnWindowsStartup=1"});
    EXPECT_EQ(refused.Exit, kExitRefused);
    EXPECT_TRUE(Holds(refused.Err, "is not installed"));
    EXPECT_EQ(StoreDump(Home), before);
    EXPECT_FALSE(fs::exists(entry));

    // An entry that already exists is left in place by a prefs change that does not name
    // RunOnWindowsStartup; only setting it to 0 removes the entry.
    fs::create_directories(entry.parent_path());
    WriteFile(entry, "[Desktop Entry]\n");
    ASSERT_EQ(Ctl({"prefs", "SoundEnabled=1"}).Exit, kExitOk);
    EXPECT_TRUE(fs::exists(entry));
    ASSERT_EQ(Ctl({"prefs", "RunOnWindowsStartup=0"}).Exit, kExitOk);
    EXPECT_FALSE(fs::exists(entry));
}

// Only an installed window program joins the login: one in a build folder (the shipped
// files beside it) is refused, one with its files in share/orlith is written.
TEST_F(OrlithctlSettingsTest, PrefsWritesTheEntryForAnInstalledWindowProgramOnly) {
    // The build folder keeps the "Notification Sounds" folder beside the orlithctl binary.
    const fs::path built = fs::path(ORLITHCTL_PATH).parent_path();
    const struct {
        const char* Tree;
        fs::path Shipped;  // where the sound goes, relative to the tree
        bool Written;
    } layouts[] = {
        {"build", "bin", false},
        {"installed", "share/orlith", true},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.Tree);
        const fs::path tree = Home.Root() / layout.Tree;
        const fs::path bin = tree / "bin";
        // Each tree gets a bin folder holding an orlithctl copy and an empty orlith file, with the
        // sounds placed wherever the layout says.
        fs::create_directories(tree / layout.Shipped);
        fs::create_directories(bin);
        fs::copy(built / "Notification Sounds", tree / layout.Shipped / "Notification Sounds");
        fs::copy_file(ORLITHCTL_PATH, bin / "orlithctl");
        // The copy must be executable to run it through CtlProcessAt.
        fs::permissions(bin / "orlithctl", fs::perms::owner_all);
        WriteFile(bin / "orlith", "");
        const fs::path entry = Home.ConfigHome() / "autostart" / "orlith.desktop";
        const TRun run = CtlProcessAt(bin / "orlithctl", Home, {"prefs", "RunOnWindowsStartup=1"});
        // With the sounds in bin beside the binaries, the tree counts as a build. The error names
        // the orlith path it refused.
        if (!layout.Written) {
            EXPECT_EQ(run.Exit, kExitRefused);
            EXPECT_TRUE(Holds(run.Err, (bin / "orlith").string() + " is not installed")) << run.Err;
            EXPECT_FALSE(fs::exists(entry));
            continue;
        }
        ASSERT_EQ(run.Exit, kExitOk) << run.Err;
        // The written entry's Exec line quotes the absolute path of orlith in the installed tree's
        // bin.
        EXPECT_TRUE(Holds(ReadFile(entry), "Exec=\"" + (bin / "orlith").string() + "\"\n"));
    }
}

// The store keeps the sound of the tree it was first saved from; once that tree has moved,
// a change of another option still passes and the shipped sound of the new place is used.
TEST_F(OrlithctlSettingsTest, PrefsStillWorksAfterTheInstalledTreeMoved) {
    const fs::path built = fs::path(ORLITHCTL_PATH).parent_path();
    // First a prefs change is saved from opt-old; then the whole tree is renamed to opt-new and
    // the new copy is run.
    const fs::path before = Home.Root() / "opt-old", after = Home.Root() / "opt-new";
    fs::create_directories(before / "share/orlith");
    fs::create_directories(before / "bin");
    fs::copy(built / "Notification Sounds", before / "share/orlith/Notification Sounds");
    fs::copy_file(ORLITHCTL_PATH, before / "bin/orlithctl");
    ASSERT_EQ(CtlProcessAt(before / "bin/orlithctl", Home, {"prefs", "ScanInterval=12"}).Exit,
              kExitOk);
    // After the rename, the sound path the store recorded no longer exists.
    fs::rename(before, after);

    const TRun run = CtlProcessAt(after / "bin/orlithctl", Home, {"prefs", "ScanInterval=13"});
    EXPECT_EQ(run.Exit, kExitOk) << run.Err;
    const std::string shown = CtlProcessAt(after / "bin/orlithctl", Home, {"prefs"}).Out;
    EXPECT_TRUE(Holds(shown, "ScanInterval=13\n"));
    // The default sound shown is now the one shipped under the new tree.
    EXPECT_TRUE(Holds(
        shown, "DefaultSoundFile=" +
                   (after / "share/orlith/Notification Sounds/RedAlert1.wav").string() + "\n"));
}

TEST_F(OrlithctlSettingsTest, PrefsRefusesWhatTheDialogRefusesAndStoresNothing) {
    // Values the options dialog would refuse, each exiting kExitRefused with no change stored.
    ExpectRefusals(
        {
            {{"prefs", "ScanInterval=0"}, "The monitoring interval is invalid."},
            {{"prefs", "ScanInterval=ten"}, "The monitoring interval is invalid."},
            {{"prefs", "CheckTimeLimit=1441"}, "The check time limit is invalid."},
            {{"prefs", "UseProxy=1", "ProxyServer="}, "Proxy server is blank."},
            {{"prefs", "UseProxy=1", "ProxyServer=proxy:abc"}, "An invalid port"},
            {{"prefs", "ProxyServer=proxy/x"}, "ProxyServer may hold only"},
            {{"prefs", "FTPAnonymousEmail=me+x@example.org"}, "FTPAnonymousEmail may hold only"},
            {{"prefs", "DefaultSoundFile=/no/such.wav"}, "invalid"},
            {{"prefs", "StartMinimized=true"}, "StartMinimized takes 0 or 1."},
        },
        kExitRefused);
    // The third case shows that an unknown field makes the whole command a usage error, even next
    // to the valid UseProxy=1. The error ends the field list with SoundEnabled and then a hint to
    // try orlithctl prefs.
    ExpectRefusals(
        {{{"prefs", "ScanInterval"}, "is not FIELD=VALUE"},
         {{"prefs", "Skin=blue"},
          "unknown field Skin; the fields are ScanInterval, CheckTimeLimit, DefaultSoundFile,"},
         {{"prefs", "UseProxy=1", "Skin=blue"}, "SoundEnabled\nTry 'orlithctl prefs"}},
        kExitUsage);
    // The dialog's lines become one, after the program's name.
    EXPECT_EQ(Ctl({"prefs", "ScanInterval=0"}).Err,
              "orlithctl: The monitoring interval is invalid. Please enter a value from 1 to "
              "9999.\n");
}

TEST_F(OrlithctlSettingsTest, ImportPrintsTheSummaryAndExitsOneWhenALineWasRejected) {
    const fs::path good = Home.Root() / "good.txt", mixed = Home.Root() / "mixed.txt";
    // Written in binary mode so the CRLF line end reaches the import as it is.
    std::ofstream(good, std::ios::binary) << ImportLine("alpha", {{2, "a.example.org"}}) << "\r\n";
    // beta is valid, the second line reuses the name "site" already in the store, and the third
    // has too few fields.
    std::ofstream(mixed, std::ios::binary) << ImportLine("beta", {{2, "b.example.org"}}) << "\n"
                                           << ImportLine("site", {{2, "dup.example.org"}}) << "\n"
                                           << "too\tfew\tfields\n";

    // A file whose every line is accepted exits OK and still prints a summary.
    const TRun all = Ctl({"import", good.string()});
    EXPECT_EQ(all.Exit, kExitOk) << all.Err;
    EXPECT_FALSE(all.Out.empty());
    const TRun some = Ctl({"import", mixed.string()});
    EXPECT_EQ(some.Exit, kExitRefused) << some.Err;
    // When lines are rejected, the summary names the error file written into the temporary folder.
    EXPECT_TRUE(Holds(some.Out, (Temporary.Folder / "Orlith Import Errors.txt").string()));
    // Each rejected line's reasons on one line of standard error as well.
    EXPECT_TRUE(Holds(some.Err, "orlithctl: line 2: Connection Name already in use.\n"));
    EXPECT_TRUE(Holds(some.Err, "orlithctl: line 3: "));

    // "-" is standard input.
    const TRun piped =
        CtlProcess(Home, {"import", "-"}, ImportLine("gamma", {{2, "c.example.org"}}) + "\n");
    EXPECT_EQ(piped.Exit, kExitOk) << piped.Err;

    // A file that cannot be read is refused with a message, and nothing is imported from it.
    const TRun missing = Ctl({"import", (Home.Root() / "missing.txt").string()});
    EXPECT_EQ(missing.Exit, kExitRefused);
    EXPECT_FALSE(missing.Err.empty());

    const TStoreEngine store(Home);
    std::vector<std::string> names;
    for (const TDb& db : store.Engine->Table().Dbs) names.push_back(db.ConnectionName);
    // beta was stored although other lines of its file were rejected, and new connections follow
    // the existing one in import order.
    EXPECT_EQ(names, (std::vector<std::string>{"site", "alpha", "beta", "gamma"}));
    // The password comes from ImportLine's default fields, since only the host was overridden.
    EXPECT_EQ(store.Named("alpha").FTPPassword, "secret");
}

// Only files beside the import file become filters, never other files of the user's.
TEST_F(OrlithctlSettingsTest, ImportReadsListFilesFromItsOwnFolderOnly) {
    const fs::path folder = Home.Root() / "import";
    fs::create_directories(folder);
    WriteFile(folder / "dirs.txt", "/pub/old\n");
    const fs::path secret = Home.Root() / "secret.txt";
    WriteFile(secret, "TOPSECRET\n");
    // "inside" names a list file beside the import file, "absolute" gives the full path of a file
    // outside that folder, and "above" climbs out of the folder with "..".
    WriteFile(folder / "connections.txt", ImportLine("inside", {{20, "dirs.txt"}}) + "\n" +
                                              ImportLine("absolute", {{20, secret.string()}}) +
                                              "\n" + ImportLine("above", {{19, "../secret.txt"}}) +
                                              "\n");

    const TRun run = Ctl({"import", (folder / "connections.txt").string()});
    EXPECT_EQ(run.Exit, kExitRefused) << run.Err;
    // The error file holds a "Line N:" heading, then the reason, each followed by CRLF, with a
    // blank line after each rejected line.
    EXPECT_EQ(
        ReadFile(Temporary.Folder / "Orlith Import Errors.txt"),
        "Line 2:\r\nFile \"" + secret.string() +
            "\" must be named relative to the import file's folder.\r\n\r\n"
            "Line 3:\r\nFile \"../secret.txt\" lies outside the import file's folder.\r\n\r\n");
    const TStoreEngine store(Home);
    // Only the two connections site and inside are stored; the two lines that pointed outside the
    // folder were not.
    EXPECT_EQ(store.Engine->Table().ConnectionCount(), 2);  // site and inside
    // The file's "/pub/old\n" is stored as "/pub/old\r\n", so here the trailing line break is
    // kept.
    EXPECT_EQ(store.Named("inside").DirectoryFilter, "/pub/old\r\n");
}

}  // namespace
}  // namespace orlith
