#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <set>

#include "cli/CliCommands.h"
#include "cli/CliHarness.h"
#include "core/DateTime.h"
#include "ftp/TestFtpServers.h"
#include "store/EventRecord.h"
#include "store/RegistryKeys.h"
#include "store/SettingsStore.h"

namespace orlith {
namespace {

using namespace test;
namespace fs = std::filesystem;

using TChanges = std::multiset<std::vector<std::string>>;

// A connection to a real server with its first snapshot taken; the tree then changes, so
// the next check has one addition and one deletion to record.
class OrlithctlStoredDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"keep", "gone"}) WriteFile(Tree.Path() / name, "x");
        std::string error;
        Server = TTestFtpServer::Start(TServerKind::Pyftpdlib, Tree.Path(), error);
        ASSERT_TRUE(Server) << error;
        ASSERT_EQ(Ctl({"add", "site", Server->HostPort(), "--anonymous"}).Exit, kExitOk);
        const TRun first = CtlProcess(Home, {"check", "site"});
        ASSERT_EQ(first.Exit, kExitOk) << first.Err << Server->Output();
        WriteFile(Tree.Path() / "new", "x");
        fs::remove(Tree.Path() / "gone");
    }

    std::string ID() { return Split(Ctl({"list"}).Out).at(0).at(0); }
    fs::path DataFolder() const { return Home.DataHome() / "Orlith"; }
    fs::path EventsFolder() const { return DataFolder() / "Events"; }
    fs::path SignaturesFolder() const { return DataFolder() / "Signatures"; }

    // Status and path of every event of today, as often as each is recorded.
    TChanges TodaysChanges() {
        const TRun run = Ctl({"events", "site"});
        EXPECT_EQ(run.Exit, kExitOk) << run.Err;
        TChanges changes;
        for (const auto& row : Split(run.Out)) changes.insert({row.at(1), row.at(3)});
        return changes;
    }

    const TChanges Expected{{"Added", "/new"}, {"Deleted", "/gone"}};
    TTempHome Home;
    TTempDir Tree;
    std::unique_ptr<TTestFtpServer> Server;
};

// The day's new data file cannot be made: the check fails, and its changes come with the
// next good check instead of being lost with a snapshot that moved on.
TEST_F(OrlithctlStoredDataTest, ChangesWhoseEventsCouldNotBeWrittenComeWithTheNextCheck) {
    const fs::path pending = EventsFolder() / (EventFileBaseName(ID(), Now()) + ".~ev");
    fs::create_directories(pending);
    const TRun failed = CtlProcess(Home, {"check", "site"});
    EXPECT_EQ(failed.Exit, kExitRefused) << failed.Out;
    EXPECT_TRUE(failed.Out.starts_with("I/O Error!\t")) << failed.Out;

    fs::remove(pending);
    const TRun next = CtlProcess(Home, {"check", "site"});
    EXPECT_EQ(next.Exit, kExitOk) << next.Err;
    EXPECT_EQ(TodaysChanges(), Expected);
}

// What may stand where a data file belongs: each is refused with a message that says what
// is wrong, nothing waits or copies without end, and once the damage is gone the changes
// are recorded exactly once.
TEST_F(OrlithctlStoredDataTest, DamagedDataFilesAreReportedAndLoseNothing) {
    const std::string id = ID();
    const std::string day = EventFileBaseName(id, Now());
    const fs::path sign = SignaturesFolder() / (id + ".sign");
    const fs::path index = EventsFolder() / (day + ".idx");
    const fs::path data = EventsFolder() / (day + ".evn");
    const fs::path saved = Home.Root() / "saved.sign";
    fs::create_directories(EventsFolder());
    const auto fifo = [](const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    const struct {
        const char* What;
        fs::path Path;
        std::function<void(const fs::path&)> Plant;
        std::vector<std::string> Command;
        const char* Said;
    } cases[] = {
        {"snapshot as a folder",
         sign,
         [](const fs::path& p) { fs::create_directory(p); },
         {"check", "site"},
         "Reason: Is a directory"},
        {"snapshot as a link",
         sign,
         [&](const fs::path& p) { fs::create_symlink(saved, p); },
         {"check", "site"},
         "Reason: Too many levels of symbolic links"},
        {"snapshot as a FIFO", sign, fifo, {"check", "site"}, "Reason: Invalid argument"},
        {"day data as a link to an endless device",
         data,
         [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         {"check", "site"},
         "An I/O error occurred"},
        {"day data as a FIFO", data, fifo, {"check", "site"}, "An I/O error occurred"},
        {"day index as a folder",
         index,
         [](const fs::path& p) { fs::create_directory(p); },
         {"check", "site"},
         "An I/O error occurred"},
        {"day index as a folder, shown",
         index,
         [](const fs::path& p) { fs::create_directory(p); },
         {"events", "site"},
         ".idx is a folder."},
        {"day data as a link, shown",
         data,
         [&](const fs::path& p) {
             WriteFile(index, std::string(4, '\0'));
             fs::create_symlink("/dev/zero", p);
         },
         {"events", "site"},
         " is a link."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        fs::rename(sign, saved);
        c.Plant(c.Path);
        if (c.Path != sign) fs::rename(saved, sign);
        const TRun run = CtlProcess(Home, c.Command);
        EXPECT_EQ(run.Exit, kExitRefused) << run.Out;
        EXPECT_TRUE(Holds(run.Err, c.Said));
        EXPECT_FALSE(fs::exists(SignaturesFolder() / (id + ".~sg")));

        fs::remove_all(c.Path);
        fs::remove(index);
        if (c.Path == sign) fs::rename(saved, sign);
        EXPECT_TRUE(fs::is_regular_file(sign));
    }
    const TRun repaired = CtlProcess(Home, {"check", "site"});
    EXPECT_EQ(repaired.Exit, kExitOk) << repaired.Err;
    EXPECT_EQ(TodaysChanges(), Expected);
}

// The built program under bounds of memory and file size, with what it printed (err: a
// part of standard error).
bool RunsWithin(const TTempHome& home, const std::vector<std::string>& args, int exit,
                const std::string& out, const std::string& err = "") {
    constexpr std::size_t kMemoryHeadroom = std::size_t{512} << 20;
    constexpr std::size_t kFileBound = std::size_t{64} << 20;
    return WithinLimits(kMemoryHeadroom, kFileBound, [&] {
        const TRun run = CtlProcess(home, args);
        const bool expected = run.Exit == exit && run.Out == out && Holds(run.Err, err);
        if (!expected)
            std::fprintf(stderr, "exit %d\n%s%s", run.Exit, run.Out.c_str(), run.Err.c_str());
        return expected;
    });
}

// Day files and a snapshot grown to gigabytes (sparse: no disk): a check copies and reads
// only what the index and data agree on, the day shows its records and names the damage
// once, and a snapshot larger than any within the bounds is refused with its own text.
TEST_F(OrlithctlStoredDataTest, FilesOfGigabytesStayBounded) {
    constexpr std::uintmax_t kThreeGiB = std::uintmax_t{3} << 30;
    const std::string id = ID();
    const std::string day = EventFileBaseName(id, Now());
    ASSERT_EQ(CtlProcess(Home, {"check", "site"}).Exit, kExitOk);
    WriteFile(Tree.Path() / "newer", "x");

    fs::resize_file(EventsFolder() / (day + ".evn"), kThreeGiB);
    EXPECT_TRUE(RunsWithin(Home, {"check", "site"}, kExitOk, "OK.\t1\t0\t0\n"));
    EXPECT_LT(fs::file_size(EventsFolder() / (day + ".evn")), std::uintmax_t{2} << 20);

    fs::resize_file(EventsFolder() / (day + ".idx"), kThreeGiB);
    const TRun shown = Ctl({"events", "site", "--columns", "status,filename"});
    EXPECT_TRUE(RunsWithin(Home, {"events", "site", "--columns", "status,filename"}, kExitOk,
                           shown.Out,
                           "orlithctl: The events of " + FormatDateTime("%Y-%m-%d", Now()) +
                               " are damaged after record 3; the records before it are shown.\n"));
    EXPECT_EQ(std::ranges::count(shown.Out, '\n'), 3);

    fs::resize_file(SignaturesFolder() / (id + ".sign"), kThreeGiB);
    EXPECT_TRUE(
        RunsWithin(Home, {"check", "site"}, kExitRefused,
                   "The stored snapshot is larger than 320 MiB; it was not read.\t0\t0\t0\n"));
}

TEST_F(OrlithctlStoredDataTest, APasswordThatCannotBeReadIsNeverSent) {
    const TRun added = Ctl(
        {"add", "locked", Server->HostPort(), "--user", "walter", "--password-stdin"}, "secret\n");
    ASSERT_EQ(added.Exit, kExitOk) << added.Err;
    {
        std::string error;
        auto registry = OpenSettingsStore(Home.StoreFile(), error);
        ASSERT_TRUE(registry) << error;
        ASSERT_TRUE(registry->OpenKey(kInstallationKey, false)->DeleteValue("Scrambling Key"));
    }
    const TRun run = CtlProcess(Home, {"check", "locked"});
    EXPECT_EQ(run.Exit, kExitRefused);
    EXPECT_TRUE(run.Out.starts_with("The stored password cannot be read; enter it again.\t"))
        << run.Out;
    EXPECT_TRUE(Holds(run.Err, "cannot be read: the scrambling key is missing or damaged"));
}

// Settings where the program keeps its lock: a file in place of the folder is named, not
// taken for a running program.
TEST(OrlithctlStoredData, AFileInPlaceOfTheSettingsFolderIsNamed) {
    TTempHome home;
    fs::create_directories(home.ConfigHome());
    WriteFile(home.ConfigHome() / "Orlith", "not a folder");
    const TRun run = CtlProcess(home, {"add", "site", "127.0.0.1:21", "--anonymous"});
    EXPECT_EQ(run.Exit, kExitRefused);
    EXPECT_TRUE(Holds(run.Err, "Cannot open the lock file " +
                                   (home.ConfigHome() / "Orlith" / "instance.lock").string()));
    EXPECT_FALSE(Holds(run.Err, "Orlith is running"));
}

}  // namespace
}  // namespace orlith
