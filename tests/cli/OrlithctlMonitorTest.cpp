#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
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

// What a check of a connection to 127.0.0.1:1, where nothing listens, says after its outcome.
const std::string kRefusedAt1 =
    "orlithctl: no connection to 127.0.0.1 port 1: Connection refused\n";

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

    // The columns in the order named.
    const TRun two = Ctl({"events", "site", "--columns", "Filename, status"});
    ASSERT_EQ(two.Exit, kExitOk) << two.Err;
    std::set<std::vector<std::string>> swapped;
    for (const auto& row : Split(two.Out)) swapped.insert({row.at(1), row.at(0)});
    EXPECT_EQ(swapped, changes);

    const TRun urls = Ctl({"events", "site", "--format", "url"});
    ASSERT_EQ(urls.Exit, kExitOk) << urls.Err;
    const std::string start = "ftp://anonymous@" + Server->HostPort();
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

    // A choice in any case; "-" is standard output.
    const TRun upper = Ctl({"events", "site", "--format=HTML", "--output", "-"});
    ASSERT_EQ(upper.Exit, kExitOk) << upper.Err;
    EXPECT_TRUE(Holds(upper.Out, "</html>"));

    // Without --format, the file's extension chooses, as the window's Save lets it.
    for (const char* name : {"report.html", "report.HTM"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Ctl({"events", "site", "--output", (Home.Root() / name).string()}).Exit, kExitOk);
        EXPECT_TRUE(Holds(ReadFile(Home.Root() / name), "</html>"));
    }
    const fs::path forced = Home.Root() / "forced.html";
    ASSERT_EQ(Ctl({"events", "site", "--format", "tsv", "--output", forced.string()}).Exit,
              kExitOk);
    EXPECT_FALSE(Holds(ReadFile(forced), "</html>"));
}

// Each run reads its own copy of the day, and removes it; a copy whose process has ended
// is removed by the next run, one of a running process is not.
TEST_F(OrlithctlMonitorTest, EventsRunAtOnceEachReadTheirOwnCopy) {
    const fs::path events = TStoreEngine(Home).Engine->Folders().EventsFolder;
    const auto copies = [&events] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(events))
            if (entry.path().extension() == "._id" || entry.path().extension() == "._ev")
                names.insert(entry.path().filename().string());
        return names;
    };
    const std::string base = "someday";
    const std::string live = base + "." + std::to_string(::getpid());
    for (const std::string& stem : {base + ".2147483646", live})
        for (const char* extension : {"._id", "._ev"}) WriteFile(events / (stem + extension), "x");

    const std::string expected = Ctl({"events", "site"}).Out;
    ASSERT_EQ(Split(expected).size(), 3U);
    for (const TRun& run : CtlProcessesAtOnce(Home, {"events", "site"}, 6)) {
        EXPECT_EQ(run.Exit, kExitOk) << run.Err;
        EXPECT_EQ(run.Out, expected);
    }
    EXPECT_EQ(copies(), (std::set<std::string>{live + "._ev", live + "._id"}));
}

// Stopped while the listing stalls half-way, the check has no outcome to print.
TEST(OrlithctlCheckTest, AnAbortedCheckSaysSoAndExitsAsTheSignalWould) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(::strsignal(signal));
        TTempHome home;
        TTempDir records;
        const fs::path record = records.Path() / "commands";
        std::string error;
        const auto server = TScriptedFtpServer::Start("data-stalls", error, "", record.string());
        ASSERT_TRUE(server) << error;
        ASSERT_EQ(Ctl({"add", "site", server->HostPort(), "--anonymous"}).Exit, kExitOk);

        const TStartedCtl check = StartCtlProcess(home, {"check", "site"});
        ASSERT_TRUE(WaitUntil([&] { return Holds(ReadFile(record), "LIST"); }, 60'000));
        ::kill(check.Pid, signal);
        const TRun run = FinishCtlProcess(check);
        EXPECT_EQ(run.Exit, 128 + signal);
        EXPECT_TRUE(run.Out.empty()) << run.Out;
        EXPECT_TRUE(Holds(run.Err, "orlithctl: the check of site was aborted."));
    }
}

// A reply that would clear the screen, retitle the window and add a column if printed raw.
TEST(OrlithctlCheckTest, ServerTextReachesTheTerminalEscaped) {
    TTempHome home;
    std::string error;
    const auto server = TScriptedFtpServer::Start("login-refused-control-text", error);
    ASSERT_TRUE(server) << error;
    ASSERT_EQ(Ctl({"add", "site", server->HostPort(), "--anonymous"}).Exit, kExitOk);
    const std::string shown = "Bad\\tlogin \\x1b[2J\\x1b]0;TITLE\\x07";

    const TRun check = CtlProcess(home, {"check", "site"});
    EXPECT_EQ(check.Exit, kExitRefused);
    const TRun list = Ctl({"list"});
    for (const std::string& text : {check.Out, check.Err, list.Out}) {
        EXPECT_EQ(text.find_first_of("\x1b\x07"), std::string::npos) << text;
        EXPECT_TRUE(Holds(text, shown));
    }
    ASSERT_EQ(Split(check.Out).size(), 1U);
    EXPECT_EQ(Split(check.Out)[0].size(), 4U);
    ASSERT_EQ(Split(list.Out).size(), 1U);
    EXPECT_EQ(Split(list.Out)[0].size(), 13U);
}

// With the Sound switch on and no audio server to play on, standard error holds the
// balloon and nothing of the sound libraries.
TEST(OrlithctlCheckTest, TheSoundLibrariesWarningsStayOffStandardError) {
    TTempHome home;
    ASSERT_EQ(Ctl({"add", "site", "127.0.0.1:1", "--anonymous"}).Exit, kExitOk);
    ASSERT_EQ(Ctl({"prefs", "SoundEnabled=1"}).Exit, kExitOk);
    const TRun run = CtlProcess(home, {"check", "site"});
    EXPECT_EQ(run.Exit, kExitRefused);
    EXPECT_EQ(run.Err,
              "Alert for connection: site\n\nNo response from the FTP server.\n" + kRefusedAt1);
}

// A check that finds no server says why after its outcome, in the system's words; the
// stored outcome text stays as it is.
TEST(OrlithctlCheckTest, QuietPrintsNothingAndVerboseEachStatusText) {
    const std::string alert =
        "Alert for connection: site\n\nNo response from the FTP server.\n" + kRefusedAt1;
    const struct {
        std::vector<std::string> Args;
        std::string Out, Err;
    } cases[] = {
        {{"check", "site"}, "No response from the FTP server.\t0\t0\t0\n", alert},
        {{"check", "-q", "site"}, "", alert},
        {{"check", "site", "--quiet"}, "", alert},
        {{"check", "site", "-v"},
         "No response from the FTP server.\t0\t0\t0\n",
         "orlithctl: Checking site...\norlithctl: Error on server site...\n" + alert},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.Args));
        TTempHome home;  // the alert comes with the first failure only
        ASSERT_EQ(Ctl({"add", "site", "127.0.0.1:1", "--anonymous"}).Exit, kExitOk);
        const TRun run = CtlProcess(home, c.Args);
        EXPECT_EQ(run.Exit, kExitRefused);
        EXPECT_EQ(run.Out, c.Out);
        EXPECT_EQ(run.Err, c.Err);
    }
}

TEST_F(OrlithctlMonitorTest, EventsOfADayWithoutAnyPrintNothing) {
    const TRun today = Ctl({"events", "site", "--date", FormatDateTime("%Y-%m-%d", Now())});
    EXPECT_EQ(Split(today.Out).size(), 3U);
    const TRun run = Ctl({"events", "site", "--date", "2001-01-01"});
    EXPECT_EQ(run.Exit, kExitOk);
    EXPECT_TRUE(run.Out.empty());
    EXPECT_EQ(run.Err, "orlithctl: No events on 2001-01-01.\n");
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
