/*
 * Checks that show prints every field set takes, one FIELD=VALUE line each, with escapes that set
 * --from can read back to restore the same store. It also checks that set --from refuses input
 * show would never print. A separate test runs real checks against a test FTP server: moving a
 * connection's watched place resets its snapshot, while changing only the user name keeps it. The
 * fixture starts from one connection "site" with user walter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "cli/CliCommands.h"
#include "cli/CliHarness.h"
#include "engine/ConnectionSettings.h"
#include "engine/WatchedPlace.h"
#include "ftp/TestFtpServers.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

using namespace test;
namespace fs = std::filesystem;

class OrlithctlShowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Ctl({"add", "site", "ftp.example.org", "--user", "walter"}).Exit, kExitOk);
    }

    // Reports a failed show through EXPECT, yet still returns its output so the caller can go on
    // comparing.
    static std::string Show() {
        const TRun run = Ctl({"show", "site"});
        EXPECT_EQ(run.Exit, kExitOk) << run.Err;
        return run.Out;
    }

    TTempHome Home;
};

TEST_F(OrlithctlShowTest, ShowsEveryFieldThatSetTakes) {
    std::vector<std::string_view> shown;
    const Rows rows = Split(Show());
    // Each printed line has a single column, and the names are taken from before the '='.
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 1U);
        shown.push_back(std::string_view(row[0]).substr(0, row[0].find('=')));
    }
    std::vector<std::string_view> names = WatchedPlaceFieldNames();
    std::ranges::copy(ConnectionSettingsFieldNames(), std::back_inserter(names));
    // The order must be the watched-place fields first, followed by the connection-settings
    // fields.
    EXPECT_EQ(shown, names);
    EXPECT_TRUE(Holds(Show(),
                      "Host=ftp.example.org\nUsername=walter\nRemoteDirectory=/\n"
                      "Recursive=0\n"));
}

// What show prints, read back through set --from onto other settings, stores them again.
TEST_F(OrlithctlShowTest, ShowReadBackBySetRestoresEverySetting) {
    const std::string fingerprint =
        "AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:"
        "45:67:89";
    // The values mix spaces, backslashes, an LF, a CRLF, a '#' and a canonical TLS fingerprint, so
    // every escape show uses is exercised.
    const TRun set =
        Ctl({"set", "site", "AlertOnAdded=0", "NotifyLaunchAppChecked=1",
             "NotifyLaunchApp=/opt/my tools/alert\\run", "FileFilterMode=1",
             "FileFilter=*.tmp\n*.b\\ak", "DirectoryFilter=cache\r\n#old", "ListingMethod=walk",
             "TLSMode=explicit", "TLSFingerprint=" + fingerprint});
    ASSERT_EQ(set.Exit, kExitOk) << set.Err;
    const std::string shown = Show();
    const auto stored = StoreDump(Home);
    // The C++ value "*.tmp", LF, "*.b\ak" is stored with CRLF, and show prints it as
    // "*.tmp\r\n*.b\\ak": the line break is written as escapes and the backslash is doubled.
    EXPECT_TRUE(Holds(shown, "FileFilter=*.tmp\\r\\n*.b\\\\ak\n"));

    // Moves every field set above to some other value, so reading show's output back has something
    // to restore.
    ASSERT_EQ(Ctl({"set", "site", "AlertOnAdded=1", "FileFilterMode=0", "FileFilter=",
                   "DirectoryFilter=x", "ListingMethod=auto", "TLSMode=off", "TLSFingerprint="})
                  .Exit,
              kExitOk);
    ASSERT_NE(StoreDump(Home), stored);
    const auto file = Home.Root() / "site.conf";
    // A comment line and a blank line in front of show's output are accepted by --from.
    WriteFile(file, "# edited by hand\n\n" + shown);
    // The same text is read back once from a file and once from standard input.
    for (const auto& [args, input] : {std::pair<std::vector<std::string>, std::string>{
                                          {"set", "site", "--from", file.string()}, ""},
                                      {{"set", "site", "--from", "-"}, shown}}) {
        const TRun back = Ctl(args, input);
        EXPECT_EQ(back.Exit, kExitOk) << back.Err;
        EXPECT_EQ(Show(), shown);
        EXPECT_EQ(StoreDump(Home), stored);
    }
}

TEST_F(OrlithctlShowTest, SetFromRefusesWhatShowWouldNotPrint) {
    const auto before = StoreDump(Home);
    const auto large = Home.Root() / "large.conf";
    // One mebibyte of '#' would parse as nothing but comments, yet the file is refused on its size
    // alone.
    WriteFile(large, std::string(1U << 20, '#'));
    const struct {
        std::vector<std::string> Args;
        std::string Input;
        int Exit;
        std::string Err;
    } cases[] = {
        {{"set", "site", "--from", "-"},
         "NotifyLaunchApp=C:\\dir\n",
         kExitUsage,
         "orlithctl: the value of NotifyLaunchApp has a stray backslash\n"},
        {{"set", "site", "--from", "-"},
         "AlertOnAdded\n",
         kExitUsage,
         "orlithctl: \"AlertOnAdded\" is not FIELD=VALUE\n"},
        {{"set", "site", "--from", "-"}, "Host= \n", kExitRefused, "orlithctl: "},
        {{"set", "site", "--from", "-"},
         "Place=elsewhere\n",
         kExitUsage,
         "orlithctl: unknown field Place;"},
        {{"set", "site", "--from", (Home.Root() / "missing").string()},
         "",
         kExitRefused,
         "orlithctl: Cannot open "},
        {{"set", "site", "--from", large.string()},
         "",
         kExitRefused,
         "orlithctl: " + large.string() + " is larger than any connection's settings.\n"},
        {{"show"}, "", kExitUsage, "orlithctl: wrong number of arguments\n"},
        {{"show", "nosuch"}, "", kExitRefused, "orlithctl: No connection is named \"nosuch\".\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Args) + c.Input);
        const TRun run = Ctl(c.Args, c.Input);
        EXPECT_EQ(run.Exit, c.Exit);
        // rfind(prefix, 0) == 0 requires standard error to begin with the expected text.
        EXPECT_EQ(run.Err.rfind(c.Err, 0), 0U) << run.Err;
    }
    // None of the refused runs changed the store.
    EXPECT_EQ(StoreDump(Home), before);
}

// Moving a connection to another host, directory or depth forgets what it saw at the old
// place: the next check reports nothing, the one after reports what changed there. A new
// user name alone keeps the snapshot.
TEST(OrlithctlPlaceTest, SetMovesTheWatchedPlaceAndTheNextCheckStartsAfresh) {
    TTempHome home;
    TTempDir tree;
    // Files under old, under new, and one level further down under new/deeper.
    for (const char* file : {"old/a", "old/b", "new/c", "new/deeper/d"}) {
        fs::create_directories((tree.Path() / file).parent_path());
        WriteFile(tree.Path() / file, "x");
    }
    std::string error;
    const auto server = TTestFtpServer::Start(TServerKind::Pyftpdlib, tree.Path(), error);
    ASSERT_TRUE(server) << error;
    // The connection watches /old without recursion, using the walk listing.
    ASSERT_EQ(Ctl({"add", "site", server->HostPort(), "--anonymous", "--dir", "/old", "--listing",
                   "walk"})
                  .Exit,
              kExitOk);
    const auto check = [&] {
        const TRun run = CtlProcess(home, {"check", "site"});
        EXPECT_EQ(run.Exit, kExitOk) << run.Err << server->Output();
        return run.Out;
    };
    // The first check takes the snapshot, so it reports zero for every count.
    ASSERT_EQ(check(), "OK.\t0\t0\t0\n");

    const struct {
        std::vector<std::string> Assignments;
        std::string NextCheck;
    } moves[] = {
        {{"RemoteDirectory= new/ "}, "OK.\t0\t0\t0\n"},
        {{"Recursive=1"}, "OK.\t0\t0\t0\n"},
        {{"Host=localhost:" + server->HostPort().substr(server->HostPort().find(':') + 1)},
         "OK.\t0\t0\t0\n"},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(::testing::PrintToString(move.Assignments));
        std::vector<std::string> args{"set", "site"};
        args.insert(args.end(), move.Assignments.begin(), move.Assignments.end());
        const TRun set = Ctl(args);
        ASSERT_EQ(set.Exit, kExitOk) << set.Err;
        EXPECT_EQ(set.Err,
                  "orlithctl: The snapshot of site was reset: its next check takes the new place "
                  "as it finds it.\n");
        // Each move resets the snapshot, so the check right after it reports nothing.
        EXPECT_EQ(check(), move.NextCheck);
    }
    EXPECT_TRUE(Holds(Ctl({"show", "site"}).Out, "RemoteDirectory=/new\nRecursive=1\n"));
    // The new file lies in new/deeper, so the check can only see it because Recursive=1 is now
    // set.
    WriteFile(tree.Path() / "new" / "deeper" / "e", "x");
    // Only the file added since the last snapshot is reported: the first count goes from 0 to 1.
    EXPECT_EQ(check(), "OK.\t1\t0\t0\n");

    // The snapshot file is named after the first column of the connection's list row, with
    // ".sign", under the data home.
    const fs::path snapshot =
        home.DataHome() / "Orlith" / "Signatures" / (Split(Ctl({"list"}).Out)[0][0] + ".sign");
    ASSERT_TRUE(fs::exists(snapshot));
    // Setting a user name is not a move: no reset note is printed and the snapshot file remains.
    const TRun user = Ctl({"set", "site", "Username=walter"});
    EXPECT_EQ(user.Exit, kExitOk) << user.Err;
    EXPECT_EQ(user.Err, "");
    EXPECT_TRUE(fs::exists(snapshot));
    EXPECT_TRUE(Holds(Ctl({"show", "site"}).Out, "Username=walter\n"));
}

}  // namespace
}  // namespace orlith
