/*
 * Checks the alert path end to end and the program launcher on its own. A real check runs against
 * a local FTP server, and its alert goes through the real alert center. The connection's alert
 * program is a recording script, and records are polled until the expected runs appear. The tests
 * assert on what that script received, on the balloons a TBalloonView kept, and on the environment
 * the program saw. The ProgramLauncher tests cover how a name is classified, what a document opens
 * with, and that a launched program is detached from the test process and holds none of its
 * descriptors. Tests that prepend a folder to PATH restore the earlier value afterwards.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "alerts/AlertCenter.h"
#include "alerts/AlertProgram.h"
#include "ftp/TestFtpServers.h"
#include "platform/ProgramLauncher.h"
#include "support/RecordingProgram.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::RecordingScript;
using test::Records;
using test::TRecord;
using test::WaitForRecords;
using test::WriteExecutable;
using test::WriteFile;

// Every wait polls with this as its upper bound; a check against an unreachable port must end
// within it.
constexpr int kWaitMs = 20'000;

// Keeps the balloons the alert center shows.
class TBalloonView : public TMainView {
public:
    // The defaulted equality lets whole vectors of shown balloons be compared in one EXPECT_EQ.
    struct TShown {
        std::string Title, Text;
        TBalloonKind Kind;
        bool operator==(const TShown&) const = default;
    };
    void ShowBalloon(const std::string& title, const std::string& text,
                     TBalloonKind kind) override {
        Shown.push_back({title, text, kind});
    }
    std::vector<TShown> Shown;
};

// A real check against a real server, its alert handled by the real alert center.
class AlertLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQtApplication();
        // Each run of the alert program appends a record under "run": the argument count first,
        // then the arguments.
        WriteExecutable(Scripts.Path() / "alert-program", RecordingScript(Scripts.Path(), "run"));
    }

    // Sets up one connection to the server's root with no recursion, no initial add and no
    // filters, starting from an OK state. Sound is off, and both launching a program and the popup
    // are on, so an alert shows up only as a program run and a balloon. The 5 s connect and read
    // timeouts keep a failed check well inside kWaitMs.
    void AddConnection(const std::string& host) {
        TDb db = test::SampleConnection("site");
        db.FTPHost = host;
        db.RemoteDirectory = "/";
        db.ScanRecursive = db.InitialAdd = false;
        db.FileFilterMode = 0;
        db.FileFilter = db.DirectoryFilter = "";
        db.ErrorCode = crOK;
        db.ErrorText = "OK.";
        db.NotifySoundChecked = false;
        db.NotifyLaunchAppChecked = db.NotifyPopupChecked = true;
        db.NotifyLaunchApp = (Scripts.Path() / "alert-program").string();
        // The connection goes straight into the engine's table and gets its ID there; it becomes
        // index 0, the index that SaveConnection and every Check use.
        TOrlithTestAccess::Table(*F.Engine).Dbs.push_back(db);
        TOrlithTestAccess::Table(*F.Engine).NewConnectionID(F.Draw);
        F.Engine->SaveConnection(0);
        TFtpLimits limits;
        limits.ConnectTimeoutMs = limits.ReadTimeoutMs = 5'000;
        F.Engine->StartCheckCycle(Alerts, limits);
    }

    // The wait runs only if the check was accepted. The result is false either when the check
    // could not start or when it did not end within kWaitMs.
    bool Check() {
        return F.Engine->CheckConnection(0) &&
               test::WaitUntil([this] { return !F.Engine->CheckRunning(); }, kWaitMs);
    }

    test::TEngineFixture F;
    test::TTempDir Scripts;
    TBalloonView Balloons;
    TSilentMediaPlayer NoSound;
    TAlertCenter Alerts{F.Engine->Table(), F.Engine->Preferences().DefaultSoundFile,
                        F.Engine->State().SoundEnabled, Balloons, NoSound};
};

TEST_F(AlertLaunchTest, ProgramGetsTheCountsAndOutcomeOfTheCheck) {
    test::TTempDir tree;
    for (const char* name : {"keep", "gone"}) WriteFile(tree.Path() / name, "x");
    std::string error;
    const auto server =
        test::TTestFtpServer::Start(test::TServerKind::Pyftpdlib, tree.Path(), error);
    ASSERT_TRUE(server) << error;
    AddConnection(server->HostPort());
    ASSERT_TRUE(Check());  // the first snapshot: nothing to tell

    // Two files added and one removed give /Added=2, /Modified=0 and /Deleted=1 in the program's
    // parameters below.
    WriteFile(tree.Path() / "new one", "x");
    WriteFile(tree.Path() / "new two", "x");
    fs::remove(tree.Path() / "gone");
    ASSERT_TRUE(Check());
    // The server's output is printed only when the record never appears, to show why.
    ASSERT_TRUE(WaitForRecords(Scripts.Path(), "run", 1)) << server->Output();

    // The record's first field, "5", is the argument count: the three counts, the error code and
    // the error text each arrive as one argument.
    EXPECT_EQ(Records(Scripts.Path(), "run"),
              (std::vector<TRecord>{{"5", "/Added=2", "/Modified=0", "/Deleted=1", "/ErrorCode=0",
                                     "/ErrorText=OK."}}));
    EXPECT_EQ(Balloons.Shown,
              (std::vector<TBalloonView::TShown>{{"Alert for connection: site",
                                                  "\r2 files were added.\r1 file was deleted.",
                                                  TBalloonKind::Warning}}));
}

TEST_F(AlertLaunchTest, AnErrorRaisedPassesItsCodeAndText) {
    // Nothing listens on a free port, so the check fails with zero counts. The program gets
    // ErrorCode=1 with the status text, and the balloon shows only that text and is of the Error
    // kind.
    AddConnection("127.0.0.1:" + std::to_string(test::FreePort()));
    ASSERT_TRUE(Check());
    ASSERT_TRUE(WaitForRecords(Scripts.Path(), "run", 1));

    EXPECT_EQ(Records(Scripts.Path(), "run"),
              (std::vector<TRecord>{{"5", "/Added=0", "/Modified=0", "/Deleted=0", "/ErrorCode=1",
                                     "/ErrorText=No response from the FTP server."}}));
    EXPECT_EQ(Balloons.Shown, (std::vector<TBalloonView::TShown>{
                                  {"Alert for connection: site",
                                   "\rNo response from the FTP server.", TBalloonKind::Error}}));
}

// The program learns what changed from its environment: the connection's name and a
// tab-delimited file of the check's events (empty for a check that failed), removed once
// the program has ended.
TEST_F(AlertLaunchTest, ProgramEnvironmentNamesTheConnectionAndTheChecksEvents) {
    // Each run numbers its own folder by counting what "seen" already holds, so the first check
    // writes under "0" and the failed one under "1".
    const fs::path seen = Scripts.Path() / "seen";
    fs::create_directory(seen);
    // The path is wrapped in single quotes so the shell takes it as one word.
    const std::string to = "'" + seen.string() + "'";
    // The events file is copied under another name and then renamed to "events", so once "events"
    // exists its content is complete; the ran lambda relies on that.
    WriteExecutable(Scripts.Path() / "alert-program",
                    "#!/bin/sh\nn=$(ls " + to + " | wc -l)\nmkdir " + to + "/$n\nprintf %s " +
                        "\"$ORLITH_CONNECTION\" > " + to +
                        "/$n/connection\necho \"$ORLITH_EVENTS\" > " + to +
                        "/$n/path\ncp \"$ORLITH_EVENTS\" " + to + "/$n/copy\nmv " + to +
                        "/$n/copy " + to + "/$n/events\n");
    test::TTempDir tree;
    WriteFile(tree.Path() / "gone", "x");
    std::string error;
    auto server = test::TTestFtpServer::Start(test::TServerKind::Pyftpdlib, tree.Path(), error);
    ASSERT_TRUE(server) << error;
    AddConnection(server->HostPort());
    ASSERT_TRUE(Check());
    WriteFile(tree.Path() / "new one", "x");
    fs::remove(tree.Path() / "gone");
    const auto ran = [&](const char* run) {
        return test::WaitUntil([&] { return fs::exists(seen / run / "events"); }, kWaitMs);
    };
    ASSERT_TRUE(Check());
    ASSERT_TRUE(ran("0"));
    // Stopping the server makes the third check get no answer, which raises the error.
    server.reset();
    ASSERT_TRUE(Check());  // no answer: an error raised, no events
    ASSERT_TRUE(ran("1"));
    EXPECT_EQ(ReadFile(seen / "0" / "connection"), "site");
    std::vector<std::vector<std::string>> events;
    std::istringstream lines(ReadFile(seen / "0" / "events"));
    // Each event line must have six tab-separated fields; fields 1 to 3 are kept for comparison.
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        ASSERT_EQ(fields.size(), 6U) << line;
        events.push_back({fields[1], fields[2], fields[3]});
    }
    // The events are sorted so the comparison does not depend on the order they were written in.
    std::ranges::sort(events);
    EXPECT_EQ(events, (std::vector<std::vector<std::string>>{{"Added", "File", "/new one"},
                                                             {"Deleted", "File", "/gone"}}));
    EXPECT_EQ(ReadFile(seen / "1" / "events"), "");
    for (const char* run : {"0", "1"}) {
        // The echo added a newline after the path, which is removed here. The events file is
        // expected to disappear once its program has ended.
        std::string path = ReadFile(seen / run / "path");
        path.pop_back();
        EXPECT_TRUE(test::WaitUntil([&] { return !fs::exists(path); }, kWaitMs)) << path;
    }
}

// A temporary bin folder is prepended to PATH so a bare name can resolve. An empty, missing or
// unknown name is Nothing; an executable named by path or found on PATH is a Program; any other
// file or folder is a Document.
TEST(ProgramLauncher, KindOfWhatIsNamed) {
    test::TTempDir dir;
    WriteExecutable(dir.Path() / "program", "#!/bin/sh\n");
    WriteFile(dir.Path() / "notes.txt", "a document");
    const fs::path bin = dir.Path() / "bin";
    fs::create_directory(bin);
    WriteExecutable(bin / "orlith-test-tool", "#!/bin/sh\n");
    const char* oldPath = std::getenv("PATH");
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    ::setenv("PATH", (bin.string() + ":" + savedPath).c_str(), 1);

    const std::pair<std::string, TLaunchKind> cases[] = {
        {"", TLaunchKind::Nothing},
        {(dir.Path() / "missing").string(), TLaunchKind::Nothing},
        {"orlith-no-such-tool", TLaunchKind::Nothing},
        {(dir.Path() / "program").string(), TLaunchKind::Program},
        {"orlith-test-tool", TLaunchKind::Program},
        {(dir.Path() / "notes.txt").string(), TLaunchKind::Document},
        {dir.Path().string(), TLaunchKind::Document},  // a folder, executable bits or not
    };
    for (const auto& [file, kind] : cases) EXPECT_EQ(LaunchKindOf(file), kind) << file;
    ::setenv("PATH", savedPath.c_str(), 1);
}

// A recording xdg-open goes first on PATH, and TearDown restores PATH even when an assertion
// stopped the test early.
class DesktopOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQtApplication();
        // Stands in for the desktop's opener: records what it was asked to open.
        WriteExecutable(Bin.Path() / "xdg-open", RecordingScript(Bin.Path(), "open"));
        const char* old = std::getenv("PATH");
        SavedPath = old != nullptr ? old : "";
        ::setenv("PATH", (Bin.Path().string() + ":" + SavedPath).c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", SavedPath.c_str(), 1); }

    test::TTempDir Bin;
    std::string SavedPath;
};

TEST_F(DesktopOpenTest, ADocumentOpensWithTheDesktopAndTakesNoParameters) {
    test::TTempDir dir;
    const fs::path document = dir.Path() / "alert notes.txt";
    WriteFile(document, "a document");
    // The document's name contains a blank, so the record {"1", path} shows that it was passed as
    // one argument and that the alert parameters were dropped.
    LaunchAlertProgram(document.string(), AlertProgramParameters({1, 0, 0}, 0, "OK."));
    ASSERT_TRUE(WaitForRecords(Bin.Path(), "open", 1));
    EXPECT_EQ(Records(Bin.Path(), "open"), (std::vector<TRecord>{{"1", document.string()}}));
}

// The program must outlive us without becoming our zombie and without holding our
// descriptors: a lock it inherited would keep the next Orlith from starting.
TEST(ProgramLauncher, TheProgramRunsDetachedAndHoldsNoneOfOurDescriptors) {
    test::EnsureQtApplication();
    test::TTempDir dir;
    const fs::path lockFile = dir.Path() / "instance.lock";
    // Without close-on-exec, the lock can stay out of a child only if the launcher itself closes
    // inherited descriptors.
    const int lock = ::open(lockFile.c_str(), O_RDWR | O_CREAT, 0600);  // no O_CLOEXEC
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);

    // Notes where its output goes, records its run, then stays until the test lets it go.
    const std::string folder = "'" + dir.Path().string() + "'";
    // The loop also ends if the test folder is removed, so the script does not run forever after a
    // failed test.
    WriteExecutable(dir.Path() / "program",
                    "#!/bin/sh\nout=$(readlink /proc/$$/fd/1)\necho \"$out\" > " + folder +
                        "/stdout\n" + RecordingScript(dir.Path(), "run") + "while [ -d " + folder +
                        " ] && [ ! -e " + folder +
                        "/release ]; do\n"
                        "    sleep 0.05\n"
                        "done\n"
                        "touch " +
                        folder + "/ended\n");
    // An empty argument and one holding quotes check that the arguments reach the program
    // verbatim.
    LaunchProgram((dir.Path() / "program").string(), {"one arg", "", "\"quoted\""});
    // Only our own children could be waited for: the program is none of them.
    errno = 0;
    // waitpid on any child reports ECHILD only when this process has no children at all, so the
    // launched program is not one of them.
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    ASSERT_TRUE(WaitForRecords(dir.Path(), "run", 1));
    std::vector<std::string> parents;
    // The parent pid in the record differs from ours, another sign that the program is not our
    // direct child.
    EXPECT_EQ(Records(dir.Path(), "run", &parents),
              (std::vector<TRecord>{{"3", "one arg", "", "\"quoted\""}}));
    ASSERT_EQ(parents.size(), 1U);
    EXPECT_NE(parents[0], std::to_string(::getpid()));

    EXPECT_EQ(ReadFile(dir.Path() / "stdout"), "/dev/null\n");

    ::close(lock);
    // A flock belongs to the open file description, which a child shares through an inherited
    // descriptor, so this lock succeeds only if the program holds no copy of the closed one.
    const int again = ::open(lockFile.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_EQ(::flock(again, LOCK_EX | LOCK_NB), 0) << "the program holds our lock";
    ::close(again);
    // The program is released and awaited so it does not outlive the test folder.
    WriteFile(dir.Path() / "release", "");
    EXPECT_TRUE(test::WaitUntil([&] { return fs::exists(dir.Path() / "ended"); }, kWaitMs));
}

}  // namespace
}  // namespace orlith
