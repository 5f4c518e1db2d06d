#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/CliHarness.h"
#include "core/Crypt32.h"
#include "ftp/TestFtpServers.h"
#include "store/SettingsStore.h"

namespace orlith {
namespace {

using namespace test;
namespace fs = std::filesystem;

const std::string kOK = "OK.";

// The stored snapshot of the connection with that ID, unscrambled.
std::string StoredSnapshot(const TTempHome& home, const std::string& id) {
    const TStoreEngine store(home);
    return Unscramble(ReadFile(home.DataHome() / "Orlith" / "Signatures" / (id + ".sign")),
                      LoadOrCreateScramblingKey(*store.Registry));
}
const std::string kRefused =
    "OK. The server refused one recursive listing, so each directory was listed on its own.";
const std::string kIgnored =
    "OK. The server ignored the recursive listing, so each directory was listed on its own.";
const std::string kCut =
    "OK. The server cut the recursive listing short, so each directory was listed on its own.";
const std::string kRemembered =
    "OK. The server did not give the whole recursive listing earlier today, so each directory "
    "was listed on its own.";

// Every item of the tree dated 15 June 2020 at noon (UTC): old enough that each server
// shows the day with its year, far enough from midnight that no time zone moves the day.
void DateEverything(const fs::path& root) {
    const timespec noon[2] = {{1'592'222'400, 0}, {1'592'222'400, 0}};
    std::vector<fs::path> paths = {root};
    for (const auto& entry : fs::recursive_directory_iterator(root)) paths.push_back(entry.path());
    for (const auto& path : paths)
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), noon, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// More than the 10,000 entries pure-ftpd puts into one recursive listing, in 101
// directories, with links (one to a directory, which no method follows), a hidden file,
// blanks in names, a deeper branch and an empty directory.
void BuildTree(const fs::path& root) {
    for (int d = 0; d <= 100; ++d) {
        char dir[8];
        std::snprintf(dir, sizeof dir, "d%03d", d);
        fs::create_directory(root / dir);
        for (int f = 0; f < 100; ++f) {
            char file[8];
            std::snprintf(file, sizeof file, "f%03d", f);
            WriteFile(root / dir / file, std::string(static_cast<std::size_t>(f), 'x'));
        }
    }
    WriteFile(root / "top.txt", "top");
    WriteFile(root / ".hidden", "hidden");
    WriteFile(root / "name with blanks.txt", "blanks");
    fs::create_symlink("top.txt", root / "link");
    fs::create_symlink("d000", root / "dirlink");
    fs::create_directory(root / "empty");
    fs::create_directories(root / "nest with blanks" / "a" / "b");
    WriteFile(root / "nest with blanks" / "a" / "b" / "c.txt", "c");
}

void ChangeTree(const fs::path& root) {
    WriteFile(root / "new.txt", "new");
    fs::create_directories(root / "d050" / "new");
    WriteFile(root / "d050" / "new" / "inner.txt", "inner");
    fs::remove(root / "d000" / "f000");
    WriteFile(root / "nest with blanks" / "a" / "b" / "c.txt", "longer c");
    fs::remove(root / "empty");
    fs::remove(root / "link");
    fs::create_symlink("new.txt", root / "link");
}

struct TServed {
    std::string Name;
    TServerKind Kind;
    TServerOptions Options;
    // The status text of an automatic check of the tree.
    std::string Status;
};

// The same tree served by every server at once, watched by one connection each: whichever
// way each server answers the recursive listing, the snapshots and the events are the same.
class OrlithctlListingMethodTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (TServerKind kind : {TServerKind::Pyftpdlib, TServerKind::Vsftpd, TServerKind::Proftpd,
                                 TServerKind::PureFtpd})
            ORLITH_REQUIRE_TEST_SERVER(kind);
        BuildTree(Tree.Path());
        DateEverything(Tree.Path());
        for (const TServed& served : Served) {
            std::string error;
            Servers.push_back(
                TTestFtpServer::Start(served.Kind, Tree.Path(), error, served.Options));
            ASSERT_TRUE(Servers.back()) << served.Name << ": " << error;
            ASSERT_EQ(
                Ctl({"add", served.Name, Servers.back()->HostPort(), "--anonymous", "--recursive"})
                    .Exit,
                kExitOk);
            ASSERT_EQ(Ctl({"set", served.Name, "FilterDirItems=0", "FilterLinkItems=0"}).Exit,
                      kExitOk);
        }
    }

    std::string Check(const std::string& name) {
        const TRun run = CtlProcess(Home, {"check", name});
        EXPECT_EQ(run.Exit, kExitOk) << name << ": " << run.Out << run.Err;
        return run.Out;
    }

    std::string Snapshot(const std::string& name) {
        for (const auto& row : Split(Ctl({"list"}).Out)) {
            if (row.at(1) == name) return StoredSnapshot(Home, row.at(0));
        }
        ADD_FAILURE() << "no connection " << name;
        return {};
    }

    std::multiset<std::string> Events(const std::string& name) {
        std::multiset<std::string> events;
        for (const auto& row : Split(Ctl({"events", name}).Out))
            events.insert(row.at(1) + " " + row.at(2) + " " + row.at(3));
        return events;
    }

    const std::vector<TServed> Served = {
        {"pyftpdlib", TServerKind::Pyftpdlib, {}, kRefused},
        {"vsftpd-ignoring", TServerKind::Vsftpd, {.VsftpdRecursion = false}, kIgnored},
        {"vsftpd", TServerKind::Vsftpd, {}, kOK},
        {"proftpd", TServerKind::Proftpd, {}, kOK},
        {"pureftpd", TServerKind::PureFtpd, {}, kCut},
    };
    TTempHome Home;
    TTempDir Tree;
    std::vector<std::unique_ptr<TTestFtpServer>> Servers;
};

TEST_F(OrlithctlListingMethodTest, EveryServerGivesTheSameSnapshotsAndEvents) {
    for (const TServed& served : Served)
        EXPECT_EQ(Check(served.Name), served.Status + "\t0\t0\t0\n") << served.Name;
    const std::string snapshot = Snapshot("vsftpd");
    // The 10,100 files, 101 directories and everything else.
    EXPECT_GT(std::count(snapshot.begin(), snapshot.end(), '\n'), 10'200) << snapshot.size();
    EXPECT_NE(snapshot.find("\nwd100/f099\b"), std::string::npos);
    EXPECT_NE(snapshot.find("\nwnest with blanks/a/b/c.txt\b"), std::string::npos);
    EXPECT_EQ(snapshot.find("dirlink/"), std::string::npos);
    for (const TServed& served : Served) EXPECT_EQ(Snapshot(served.Name), snapshot) << served.Name;

    // Another method lists the same tree: nothing to report, nothing stored differently.
    for (const char* method : {"walk", "recursive"}) {
        for (const char* name : {"vsftpd", "proftpd"}) {
            SCOPED_TRACE(std::string(name) + " " + method);
            ASSERT_EQ(Ctl({"set", name, std::string("ListingMethod=") + method}).Exit, kExitOk);
            EXPECT_EQ(Check(name), "OK.\t0\t0\t0\n");
            EXPECT_EQ(Snapshot(name), snapshot);
        }
    }
    ASSERT_EQ(Ctl({"set", "pyftpdlib", "ListingMethod=walk"}).Exit, kExitOk);

    ChangeTree(Tree.Path());
    DateEverything(Tree.Path());
    for (const TServed& served : Served) {
        // A fallback is remembered for the day; past midnight the listing is asked for again.
        const std::string status = served.Name == "pyftpdlib" ? kOK
                                   : served.Status == kOK     ? kOK
                                                              : kRemembered;
        const std::string out = Check(served.Name);
        const bool pastMidnight = status == kRemembered && out == served.Status + "\t4\t1\t3\n";
        EXPECT_TRUE(out == status + "\t4\t1\t3\n" || pastMidnight) << served.Name << ": " << out;
    }
    const std::multiset<std::string> events = Events("vsftpd");
    EXPECT_EQ(events.size(), 8u);
    const std::string changed = Snapshot("vsftpd");
    for (const TServed& served : Served) {
        EXPECT_EQ(Events(served.Name), events) << served.Name;
        EXPECT_EQ(Snapshot(served.Name), changed) << served.Name;
    }
}

// A tree of depth levels below /top, one directory "d" in each.
std::map<std::string, std::vector<std::string>> Chain(int depth) {
    const std::string line = "drwxr-xr-x    1 ftp      ftp          4096 Jan 12  2004 d";
    std::map<std::string, std::vector<std::string>> tree;
    std::string path = "/top";
    for (int level = 0; level < depth; ++level, path += "/d") tree[path] = {line};
    tree[path] = {};
    return tree;
}

// The walk's depth bound: the check fails with its own text and keeps the snapshot it had.
TEST(OrlithctlWalkBound, ATreeTooDeepIsNotComparedAtAll) {
    TTempHome home;
    TTempDir dir;
    const fs::path tree = dir.Path() / "tree.json";
    WriteScriptedTree(tree, Chain(3));
    std::string error;
    const auto server = TScriptedFtpServer::Start("tree", error, tree.string());
    ASSERT_TRUE(server) << error;
    ASSERT_EQ(Ctl({"add", "deep", server->HostPort(), "--anonymous", "--recursive", "--dir", "/top",
                   "--listing", "walk"})
                  .Exit,
              kExitOk);
    ASSERT_EQ(Ctl({"set", "deep", "FilterDirItems=0"}).Exit, kExitOk);
    ASSERT_EQ(CtlProcess(home, {"check", "deep"}).Out, "OK.\t0\t0\t0\n");
    const std::string id = Split(Ctl({"list"}).Out).at(0).at(0);
    const std::string snapshot = StoredSnapshot(home, id);
    EXPECT_EQ(std::count(snapshot.begin(), snapshot.end(), '\n'), 3);

    WriteScriptedTree(tree, Chain(65));
    const TRun deep = CtlProcess(home, {"check", "deep"});
    EXPECT_EQ(deep.Out,
              "The tree is more than 64 directories deep; it was not compared.\t0\t0\t0\n");
    EXPECT_EQ(deep.Exit, kExitRefused);
    EXPECT_EQ(StoredSnapshot(home, id), snapshot);

    WriteScriptedTree(tree, Chain(64));
    EXPECT_EQ(CtlProcess(home, {"check", "deep"}).Out, "No longer in error.\t61\t0\t0\n");
}

}  // namespace
}  // namespace orlith
