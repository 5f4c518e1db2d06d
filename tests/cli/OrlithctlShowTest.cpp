#include <gtest/gtest.h>

#include "cli/CliCommands.h"
#include "cli/CliHarness.h"
#include "engine/ConnectionSettings.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

using namespace test;

class OrlithctlShowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Ctl({"add", "site", "ftp.example.org", "--user", "walter"}).Exit, kExitOk);
    }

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
    for (const auto& row : rows) {
        ASSERT_EQ(row.size(), 1U);
        shown.push_back(std::string_view(row[0]).substr(0, row[0].find('=')));
    }
    EXPECT_EQ(shown, ConnectionSettingsFieldNames());
}

// What show prints, read back through set --from onto other settings, stores them again.
TEST_F(OrlithctlShowTest, ShowReadBackBySetRestoresEverySetting) {
    const std::string fingerprint =
        "AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:45:67:89:AB:CD:EF:01:23:"
        "45:67:89";
    const TRun set =
        Ctl({"set", "site", "AlertOnAdded=0", "NotifyLaunchAppChecked=1",
             "NotifyLaunchApp=/opt/my tools/alert\\run", "FileFilterMode=1",
             "FileFilter=*.tmp\n*.b\\ak", "DirectoryFilter=cache\r\n#old", "ListingMethod=walk",
             "TLSMode=explicit", "TLSFingerprint=" + fingerprint});
    ASSERT_EQ(set.Exit, kExitOk) << set.Err;
    const std::string shown = Show();
    const auto stored = StoreDump(Home);
    EXPECT_TRUE(Holds(shown, "FileFilter=*.tmp\\r\\n*.b\\\\ak\n"));

    ASSERT_EQ(Ctl({"set", "site", "AlertOnAdded=1", "FileFilterMode=0", "FileFilter=",
                   "DirectoryFilter=x", "ListingMethod=auto", "TLSMode=off", "TLSFingerprint="})
                  .Exit,
              kExitOk);
    ASSERT_NE(StoreDump(Home), stored);
    const auto file = Home.Root() / "site.conf";
    WriteFile(file, "# edited by hand\n\n" + shown);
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
        {{"set", "site", "--from", "-"},
         "Host=elsewhere\n",
         kExitUsage,
         "orlithctl: unknown field Host;"},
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
        EXPECT_EQ(run.Err.rfind(c.Err, 0), 0U) << run.Err;
    }
    EXPECT_EQ(StoreDump(Home), before);
}

}  // namespace
}  // namespace orlith
