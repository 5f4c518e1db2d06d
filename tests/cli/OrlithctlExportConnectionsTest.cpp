/*
 * Tests export-connections. SetUp adds two connections through in-process orlithctl. The first has
 * a login, a folder, TLS with a fingerprint, filters and a launch notification; the second is
 * anonymous. One test exports with passwords, imports into an empty home, exports again and
 * compares the files, the shown settings and the stored password. The other test checks that
 * passwords are left out unless asked for, that the same lines go to standard output with the list
 * files written to the current folder, and that bad arguments are refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>

#include "cli/CliCommands.h"
#include "cli/CliHarness.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

using namespace test;
namespace fs = std::filesystem;

// The connections of one home moved to another: exported, imported into an empty store,
// exported again.
class OrlithctlExportConnectionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string fingerprint =
            "AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:"
            "23:45:67:89";
        const std::vector<std::vector<std::string>> commands = {
            {"add", "alpha", "ftp.example.org:2121", "--user", "me", "--password-stdin", "--dir",
             "/pub/in box", "--recursive", "--listing", "walk", "--tls", "explicit",
             "--tls-fingerprint", fingerprint},
            {"set", "alpha", "FileFilterMode=1", "FileFilter=.zip\n.tar", "DirectoryFilter=tmp",
             "NotifyLaunchAppChecked=1", "NotifyLaunchApp=/usr/bin/logger", "AlertOnDeleted=0",
             "FilterLinkItems=0"},
            {"enable", "alpha"},
            {"add", "beta", "10.0.0.1", "--anonymous", "--initial-add"},
        };
        for (const auto& command : commands) {
            // The same input goes to every command; --password-stdin takes alpha's password from
            // it.
            const TRun run = Ctl(command, "s3 cret\n");
            ASSERT_EQ(run.Exit, kExitOk) << run.Err;
        }
    }

    static std::string Shown(const std::string& name) { return Ctl({"show", name}).Out; }

    TTempHome Home;
};

TEST_F(OrlithctlExportConnectionsTest, ARoundTripThroughImportGivesTheSameFilesAndSettings) {
    // The export should leave this file readable and writable by its owner only (0600).
    const fs::path first = Home.Root() / "first" / "connections.txt";
    fs::create_directories(first.parent_path());
    const TRun exported = Ctl({"export-connections", first.string(), "--include-passwords"});
    ASSERT_EQ(exported.Exit, kExitOk) << exported.Err;
    EXPECT_EQ(fs::status(first).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    const std::string shownBeta = Shown("beta");
    const std::string listed = Ctl({"list"}).Out;

    const fs::path second = Home.Root() / "second" / "connections.txt";
    fs::create_directories(second.parent_path());
    {
        const TTempHome other;
        // This import and the export and show below are meant to act on the empty store of other.
        const TRun imported = Ctl({"import", first.string()});
        ASSERT_EQ(imported.Exit, kExitOk) << imported.Out << imported.Err;
        ASSERT_EQ(Ctl({"export-connections", second.string(), "--include-passwords"}).Exit,
                  kExitOk);
        // A list file's last entry comes back with a line end; the export is the same.
        EXPECT_EQ(Shown("beta"), shownBeta);
        // The stored password comes back without the input's line end.
        EXPECT_EQ(TStoreEngine(other).Named("alpha").FTPPassword, "s3 cret");
        // The same connections but for their IDs, counters and outcomes.
        EXPECT_EQ(Split(Ctl({"list"}).Out).size(), Split(listed).size());
    }
    for (const char* file :
         {"connections.txt", "connections.txt.1.types", "connections.txt.1.directories"}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(ReadFile(first.parent_path() / file).empty());
        EXPECT_EQ(ReadFile(second.parent_path() / file), ReadFile(first.parent_path() / file));
    }
    EXPECT_EQ(ReadFile(first.parent_path() / "connections.txt.1.types"), ".zip\n.tar\n");
    EXPECT_FALSE(fs::exists(first.parent_path() / "connections.txt.2.types"));
}

// Without --include-passwords the password field stays empty; standard output gets the
// same lines and the list files go into the current folder.
TEST_F(OrlithctlExportConnectionsTest, PasswordsOnlyWhenAskedForAndOnlyIntoAFile) {
    const fs::path file = Home.Root() / "connections.txt";
    ASSERT_EQ(Ctl({"export-connections", file.string()}).Exit, kExitOk);
    const Rows rows = Split(ReadFile(file));
    // One row each for alpha and beta, with 26 fields; field 3, the password, stays empty without
    // --include-passwords.
    ASSERT_EQ(rows.size(), 2U);
    ASSERT_EQ(rows[0].size(), 26U);
    EXPECT_EQ(rows[0][0], "alpha");
    EXPECT_EQ(rows[0][3], "");

    const fs::path before = fs::current_path();
    // The working folder is changed so the list files of the standard-output export land in Home's
    // root, and it is put back before any check can stop the test.
    fs::current_path(Home.Root());
    const TRun out = Ctl({"export-connections"});
    const TRun dash = Ctl({"export-connections", "-"});
    fs::current_path(before);
    EXPECT_EQ(out.Exit, kExitOk) << out.Err;
    EXPECT_EQ(dash.Out, out.Out);
    const Rows lines = Split(out.Out);
    ASSERT_EQ(lines.size(), 2U);
    // Field 18 names the .types file, with the "connections" base name used when there is no
    // export file.
    EXPECT_EQ(lines[0][18], "connections.1.types");
    // beta has no list files, so its line is the same as in the file export.
    EXPECT_EQ(lines[1], rows[1]);
    EXPECT_EQ(ReadFile(Home.Root() / "connections.1.directories"), "tmp\n");

    const std::pair<std::vector<std::string>, int> refusals[] = {
        {{"export-connections", "-", "--include-passwords"}, kExitUsage},
        {{"export-connections", "--include-passwords"}, kExitUsage},
        {{"export-connections", "a", "b"}, kExitUsage},
        {{"export-connections", (Home.Root() / "no" / "such" / "c.txt").string()}, kExitRefused},
    };
    for (const auto& [args, exit] : refusals) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const TRun run = Ctl(args);
        EXPECT_EQ(run.Exit, exit);
        EXPECT_EQ(run.Out, "");
        EXPECT_NE(run.Err, "");
    }
}

}  // namespace
}  // namespace orlith
