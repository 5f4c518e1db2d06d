#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "cli/CliCommands.h"
#include "cli/CliHarness.h"
#include "core/FormatSettings.h"
#include "ftp/TestFtpServers.h"
#include "support/RecordingProgram.h"

namespace orlith {
namespace {

using namespace test;
namespace fs = std::filesystem;

// A connection to a real server whose second check finds two files added and one deleted,
// each check run by the built orlithctl.
class OrlithctlMonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"keep", "gone"}) WriteFile(Tree.Path() / name, "x");
        std::string error;
        Server = TTestFtpServer::Start(TServerKind::Pyftpdlib, Tree.Path(), error);
        ASSERT_TRUE(Server) << error;
        WriteExecutable(Scripts.Path() / "alert-program", RecordingScript(Scripts.Path(), "run"));
        ASSERT_EQ(Ctl({"add", "site", Server->HostPort(), "--anonymous"}).Exit, kExitOk);
        const TRun set = Ctl({"set", "site", "NotifyLaunchAppChecked=1",
                              "NotifyLaunchApp=" + (Scripts.Path() / "alert-program").string()});
        ASSERT_EQ(set.Exit, kExitOk) << set.Err;

        const TRun first = CtlProcess(Home, {"check", "site"});
        ASSERT_EQ(first.Exit, kExitOk) << first.Err << Server->Output();
        ASSERT_EQ(first.Out, "OK.\t0\t0\t0\n");
        WriteFile(Tree.Path() / "new one", "x");
        WriteFile(Tree.Path() / "new two", "x");
        fs::remove(Tree.Path() / "gone");
        Second = CtlProcess(Home, {"check", "site"});
        ASSERT_EQ(Second.Exit, kExitOk) << Second.Err << Server->Output();
    }

    TTempHome Home;
    TTempDir Tree;
    TTempDir Scripts;
    std::unique_ptr<TTestFtpServer> Server;
    TRun Second;
};

// The balloon and sound are on by default for a new connection; the sound has no device
// to reach here, which must not keep the check from ending.
TEST_F(OrlithctlMonitorTest, CheckRaisesTheConnectionsAlerts) {
    EXPECT_EQ(Second.Out, "OK.\t2\t0\t1\n");
    EXPECT_TRUE(Holds(Second.Err,
                      "Alert for connection: site\n\n2 files were added.\n1 file was deleted.\n"));
    ASSERT_TRUE(WaitForRecords(Scripts.Path(), "run", 1));
    EXPECT_EQ(Records(Scripts.Path(), "run"),
              (std::vector<TRecord>{{"5", "/Added=2", "/Modified=0", "/Deleted=1", "/ErrorCode=0",
                                     "/ErrorText=OK."}}));
}

TEST_F(OrlithctlMonitorTest, EventsPrintsTheDaysEventsInTheFormAskedFor) {
    const TRun tsv = Ctl({"events", "site"});
    ASSERT_EQ(tsv.Exit, kExitOk) << tsv.Err;
    EXPECT_EQ(tsv.Out.find('\r'), std::string::npos);
    std::set<std::vector<std::string>> changes;
    for (const auto& row : Split(tsv.Out)) {
        ASSERT_EQ(row.size(), 6U) << tsv.Out;
        EXPECT_EQ(row[2], "File");
        changes.insert({row[1], row[3]});
    }
    EXPECT_EQ(changes, (std::set<std::vector<std::string>>{
                           {"Added", "/new one"}, {"Added", "/new two"}, {"Deleted", "/gone"}}));

    const TRun two = Ctl({"events", "site", "--columns", "Filename, status"});
    ASSERT_EQ(two.Exit, kExitOk) << two.Err;
    const Rows twoRows = Split(two.Out);
    EXPECT_EQ(std::set<std::vector<std::string>>(twoRows.begin(), twoRows.end()), changes);

    const TRun urls = Ctl({"events", "site", "--format", "url"});
    ASSERT_EQ(urls.Exit, kExitOk) << urls.Err;
    const std::string start = "ftp://anonymous:anonymous%40example.com@" + Server->HostPort();
    EXPECT_TRUE(Holds(urls.Out, start + "/new%20one\n"));
    EXPECT_TRUE(Holds(urls.Out, start + "/new%20two\n"));

    // A file holds the export's own line ends.
    const fs::path file = Home.Root() / "events.tsv";
    const TRun saved = Ctl({"events", "site", "--output", file.string()});
    ASSERT_EQ(saved.Exit, kExitOk) << saved.Err;
    EXPECT_TRUE(saved.Out.empty());
    std::string withoutCr = ReadFile(file);
    EXPECT_EQ(std::ranges::count(withoutCr, '\r'), 3);
    std::erase(withoutCr, '\r');
    EXPECT_EQ(withoutCr, tsv.Out);

    const TRun html = Ctl({"events", "site", "--format", "html"});
    ASSERT_EQ(html.Exit, kExitOk) << html.Err;
    EXPECT_TRUE(Holds(html.Out, "new one"));
    EXPECT_TRUE(Holds(html.Out, "</html>"));
}

TEST_F(OrlithctlMonitorTest, EventsOfADayWithoutAnyPrintNothing) {
    const TRun today = Ctl({"events", "site", "--date", FormatDateTime("%Y-%m-%d", Now())});
    EXPECT_EQ(Split(today.Out).size(), 3U);
    const TRun run = Ctl({"events", "site", "--date", "2001-01-01"});
    EXPECT_EQ(run.Exit, kExitOk);
    EXPECT_TRUE(run.Out.empty());
    EXPECT_TRUE(Holds(run.Err, "No events on 2001-01-01."));
}

TEST_F(OrlithctlMonitorTest, EventsRefusesWhatItCannotRead) {
    const struct {
        std::vector<std::string> Args;
        int Exit;
        const char* Said;
    } cases[] = {
        {{"events", "site", "--format", "xml"}, kExitUsage, "--format takes tsv, url or html"},
        {{"events", "site", "--columns", "status,size"}, kExitUsage, "--columns takes"},
        {{"events", "site", "--columns", ""}, kExitUsage, "--columns takes"},
        {{"events", "site", "--date", "2026-02-30"}, kExitUsage, "--date takes"},
        {{"events", "site", "--date", "16.12.2026"}, kExitUsage, "--date takes"},
        {{"events", "site", "--date", "1999-12-31"}, kExitUsage, "--date takes"},
        {{"events"}, kExitUsage, "wrong number of arguments"},
        {{"events", "nosuch"}, kExitRefused, "No connection is named \"nosuch\"."},
        {{"events", "site", "--output", (Home.Root() / "no" / "such" / "folder").string()},
         kExitRefused,
         "Cannot create file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Args));
        const TRun run = Ctl(c.Args);
        EXPECT_EQ(run.Exit, c.Exit);
        EXPECT_TRUE(run.Out.empty());
        EXPECT_TRUE(Holds(run.Err, c.Said));
    }
}

}  // namespace
}  // namespace orlith
