/*
 * Runs orlithctl against a scripted FTP server that lists a small tree, to test how a walk handles
 * a refused reply. Each parameter case runs three checks: a clean one, one where a single command
 * gets a chosen reply while a new file appears, and a clean one again. The counts and event log
 * show that a reply breaking the session fails the check and keeps the old snapshot. A directory
 * that cannot be read keeps its earlier contents, and neither way invents events. A last test ends
 * a slow walk with the check's time limit.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/CliHarness.h"
#include "ftp/TestFtpServers.h"

namespace orlith {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Builds a Unix-style LIST line whose size, owner and date are fixed, so only the type character
// ('d' or '-') and the name vary.
std::string Entry(char type, const std::string& name) {
    return std::string(1, type) + "rwxr-xr-x    1 ftp      ftp            42 Jan 12  2004 " + name;
}

using TTree = std::map<std::string, std::vector<std::string>>;

// /top with two directories of one file each; with newFile a file added at the top.
TTree Tree(bool newFile, bool withB = true) {
    // By default /top holds a, top.txt and b; newFile appends new.txt, and withB false leaves b
    // out of both /top and the tree.
    TTree tree = {{"/top", {Entry('d', "a"), Entry('-', "top.txt")}},
                  {"/top/a", {Entry('-', "in-a")}}};
    if (withB) {
        tree["/top"].push_back(Entry('d', "b"));
        tree["/top/b"] = {Entry('-', "in-b")};
    }
    if (newFile) tree["/top"].push_back(Entry('-', "new.txt"));
    return tree;
}

struct TRefusalCase {
    const char* Name;
    const char* Method;
    std::map<std::string, std::string> Refusals;  // of the second check
    std::string Second;                           // its output: status and counts
    std::string Third;                            // the next check's, all replies good again
    bool DropB = false;                           // the second check's parent no longer lists b
};

// gtest calls this to print a parameter, so failure output shows only the case name.
void PrintTo(const TRefusalCase& c, std::ostream* out) {
    *out << c.Name;
}

const std::string kReadOneLess =
    " 1 directory could not be read; what it held was kept from the last check.";
const std::string kRefusedR =
    " The server refused one recursive listing, so each directory was listed on its own.";
// The checks after it on the same day walk at once.
const std::string kRememberedR =
    " The server did not give the whole recursive listing earlier today, so each directory was "
    "listed on its own.";

class OrlithctlWalkRefusalTest : public ::testing::TestWithParam<TRefusalCase> {
protected:
    TTempHome Home;
    TTempDir Dir;
};

// Three checks in a row, the second with one reply refused: a broken session fails the
// check and keeps the snapshot, so the file added meanwhile comes once, at the next good
// check; a directory that cannot be read keeps what it held. No other event is recorded.
TEST_P(OrlithctlWalkRefusalTest, ARefusedReplyInventsNoEvent) {
    const TRefusalCase& c = GetParam();
    const fs::path tree = Dir.Path() / "tree.json";
    WriteScriptedTree(tree, Tree(false));
    std::string error;
    const auto server = TScriptedFtpServer::Start("tree", error, tree.string());
    ASSERT_TRUE(server) << error;
    ASSERT_EQ(Ctl({"add", "site", server->HostPort(), "--anonymous", "--recursive", "--dir", "/top",
                   "--listing", c.Method})
                  .Exit,
              kExitOk);
    ASSERT_EQ(Ctl({"set", "site", "FilterDirItems=0"}).Exit, kExitOk);
    // With auto listing, the first check states that the server refused its recursive listing and
    // fell back to one listing per directory; with walk it adds nothing.
    const std::string refusedR = std::string(c.Method) == "auto" ? kRefusedR : "";

    const TRun first = CtlProcess(Home, {"check", "site"});
    EXPECT_EQ(first.Out, "OK." + refusedR + "\t0\t0\t0\n") << first.Err;

    // For the second check new.txt appears and the case's refusals are scripted; for DropB, b is
    // also gone from /top.
    WriteScriptedTree(tree, Tree(true, !c.DropB), c.Refusals);
    const TRun second = CtlProcess(Home, {"check", "site"});
    EXPECT_EQ(second.Out, c.Second + "\n") << second.Err;
    // The exit code follows the status text: only a status starting with "OK." exits OK.
    EXPECT_EQ(second.Exit, c.Second.starts_with("OK.") ? kExitOk : kExitRefused);

    // The third check sees the same tree without refusals, so any event the second check missed
    // must appear now.
    WriteScriptedTree(tree, Tree(true, !c.DropB));
    const TRun third = CtlProcess(Home, {"check", "site"});
    EXPECT_EQ(third.Out, c.Third + "\n") << third.Err;

    // The events of all three checks: new.txt is added once in every case, and only a vanished b
    // adds two deletions ahead of it.
    const TRun events = Ctl({"events", "site", "--columns", "status,item,filename"});
    const std::string added = "Added\tFile\t/top/new.txt\n";
    EXPECT_EQ(events.Out,
              c.DropB ? "Deleted\tDirectory\t/top/b\nDeleted\tFile\t/top/b/in-b\n" + added : added)
        << events.Err;
}

// Builds a case where the reply breaks the session. The second check fails with the reply's text
// minus its code and counts nothing. The snapshot is kept, so the third check reports "No longer
// in error." with a count of 1 for new.txt.
TRefusalCase Broken(const char* name, const char* command, const char* reply, const char* status) {
    return {name,
            "walk",
            {{command, reply}},
            std::string(status) + "\t0\t0\t0",
            "No longer in error.\t1\t0\t0"};
}

// Replies 421, 425, 500, 502 and 530 to CWD, PASV or LIST fail the check. A 550 to CWD or LIST, or
// a 450 to LIST, only marks that directory unreadable, so the check stays OK and counts new.txt at
// once. In auto mode the refused recursive listing is remembered, so later checks that day carry
// kRememberedR. Vanished counts one addition and two deletions.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrlithctlWalkRefusalTest,
    ::testing::Values(
        Broken("Cwd530First", "CWD /top/a", "530 Not logged in.", "Not logged in."),
        Broken("Cwd530Later", "CWD /top/b", "530 Not logged in.", "Not logged in."),
        Broken("Cwd500", "CWD /top/b", "500 Unknown command.", "Unknown command."),
        Broken("Cwd421", "CWD /top/b", "421 Service not available.", "Service not available."),
        Broken("Pasv500Top", "PASV /top", "500 Unknown command.", "Unknown command."),
        Broken("Pasv500Later", "PASV /top/b", "500 Unknown command.", "Unknown command."),
        Broken("Pasv550Later", "PASV /top/a", "550 Not now.", "Not now."),
        Broken("Pasv502First", "PASV /top/a", "502 Not implemented.", "Not implemented."),
        Broken("List530Top", "LIST /top", "530 Not logged in.", "Not logged in."),
        Broken("List530First", "LIST /top/a", "530 Not logged in.", "Not logged in."),
        Broken("List502Later", "LIST /top/b", "502 Not implemented.", "Not implemented."),
        Broken("List425Later", "LIST /top/b", "425 No data connection.", "No data connection."),
        TRefusalCase{"Cwd550",
                     "walk",
                     {{"CWD /top/b", "550 Permission denied."}},
                     "OK." + kReadOneLess + "\t1\t0\t0",
                     "OK.\t0\t0\t0"},
        TRefusalCase{"List450First",
                     "walk",
                     {{"LIST /top/a", "450 Busy."}},
                     "OK." + kReadOneLess + "\t1\t0\t0",
                     "OK.\t0\t0\t0"},
        TRefusalCase{"BothUnreadable",
                     "walk",
                     {{"CWD /top/a", "550 Permission denied."}, {"LIST /top/b", "550 No."}},
                     "OK. 2 directories could not be read; what they held was kept from the "
                     "last check.\t1\t0\t0",
                     "OK.\t0\t0\t0"},
        TRefusalCase{"AutoList550Later",
                     "auto",
                     {{"LIST /top/b", "550 Permission denied."}},
                     "OK." + kRememberedR + kReadOneLess + "\t1\t0\t0",
                     "OK." + kRememberedR + "\t0\t0\t0"},
        TRefusalCase{"AutoCwd530",
                     "auto",
                     {{"CWD /top/a", "530 Not logged in."}},
                     "Not logged in.\t0\t0\t0",
                     "No longer in error." + kRememberedR + "\t1\t0\t0"},
        TRefusalCase{"Vanished", "walk", {}, "OK.\t1\t0\t2", "OK.\t0\t0\t0", true}),
    [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
}  // namespace orlith

namespace orlith {
namespace {

// Every reply comes within its own bounds, each CWD after 20 seconds, so only the time
// limit of the whole check (one minute here) ends the walk of four directories.
TEST(OrlithctlCheckTimeLimit, ACheckLongerThanTheLimitIsEndedWithItsOwnText) {
    TTempHome home;
    TTempDir dir;
    const fs::path tree = dir.Path() / "tree.json";
    // Four directories under /top, each holding one file, so the walk needs four CWDs.
    TTree slow = {{"/top", {}}};
    for (const char* name : {"a", "b", "c", "d"}) {
        slow["/top"].push_back(Entry('d', name));
        slow["/top/" + std::string(name)] = {Entry('-', "file")};
    }
    // The last argument makes each CWD reply arrive after 20 seconds, so the four CWDs need 80
    // seconds, past the one-minute limit.
    WriteScriptedTree(tree, slow, {}, 20);
    std::string error;
    const auto server = TScriptedFtpServer::Start("tree", error, tree.string());
    ASSERT_TRUE(server) << error;
    ASSERT_EQ(Ctl({"add", "slow", server->HostPort(), "--anonymous", "--recursive", "--dir", "/top",
                   "--listing", "walk"})
                  .Exit,
              kExitOk);
    // CheckTimeLimit is in minutes, as the status text below shows: 1 gives "1 minute".
    ASSERT_EQ(Ctl({"prefs", "CheckTimeLimit=1"}).Exit, kExitOk);
    const TRun run = CtlProcess(home, {"check", "slow"});
    // The ended check has its own status, no counts and a refused exit.
    EXPECT_EQ(run.Out, "The check took longer than its limit of 1 minute and was ended.\t0\t0\t0\n")
        << run.Err;
    EXPECT_EQ(run.Exit, kExitRefused);
}

}  // namespace
}  // namespace orlith
