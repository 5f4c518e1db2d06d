/*
 * Kills the check command at each successive file operation and inspects the store after every
 * kill. Every committed event day must read and verify record by record, and every snapshot must
 * read as non-empty. After the following complete check, each change of that round must be
 * recorded exactly once. TStoredState opens the settings store, scrambling key and data folders as
 * a reader would, and reads everything back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "core/Crypt32.h"
#include "ftp/TestFtpServers.h"
#include "scan/SignatureFile.h"
#include "store/ConnectionFiles.h"
#include "store/DataFolders.h"
#include "store/EventStore.h"
#include "store/SettingsStore.h"
#include "support/KilledOrlithctl.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

using test::Orlithctl;
using test::TRun;

constexpr int kRounds = 400;  // far more than the file operations of one check

// Everything a reader finds in the store after the crash: each committed day must read
// record for record, the snapshot must verify.
class TStoredState {
public:
    // The key and the data folders both come from the default settings store.
    TStoredState() {
        std::string error;
        Registry = OpenSettingsStore(DefaultSettingsStoreFile(), error);
        Key = LoadOrCreateScramblingKey(*Registry);
        Folders = ResolveDataFolders(*Registry);
    }

    // "A name" for every event of every committed day, as often as it is recorded.
    std::multiset<std::string> ReadAllEvents() {
        std::multiset<std::string> events;
        TEventStore store({Folders, Key, Busy, Dialog, Pump, Clock});
        // Each .idx file stands for one day, and its stem names that day for ShowEventDay.
        for (const auto& entry : std::filesystem::directory_iterator(Folders.EventsFolder)) {
            if (entry.path().extension() != ".idx") continue;
            const std::string base = entry.path().stem().string();
            EXPECT_TRUE(store.ShowEventDay(base)) << base;
            for (std::uint32_t n = 0; n < store.ShownDayCount(); ++n) {
                std::string record;
                EXPECT_TRUE(store.ReadDayEvent(n, record)) << base << " record " << n;
                const auto texts = ParseEventRecord(record, store.ShownDay(), Format);
                EXPECT_TRUE(texts) << base << " record " << n << " does not verify";
                // Each entry is the status's first letter plus the path, for example "A n5" for
                // the file added in round 5.
                if (texts) events.insert(texts->Status.substr(0, 1) + " " + texts->Path);
            }
        }
        // A dialog shown while reading counts as a failure.
        EXPECT_TRUE(Dialog.Shown.empty());
        return events;
    }

    void ExpectSnapshotsReadable() {
        TSignatureFile signatures(Folders, Key, Dialog);
        for (const auto& entry : std::filesystem::directory_iterator(Folders.SignaturesFolder)) {
            if (entry.path().extension() != ".sign") continue;
            std::string text;
            EXPECT_TRUE(signatures.ReadSignature(entry.path().stem().string(), text));
            EXPECT_FALSE(text.empty()) << "a torn snapshot reads as empty";
        }
    }

private:
    std::unique_ptr<TRegistry> Registry;
    std::string Key;
    TDataFolders Folders;
    TBusyFlags Busy;
    test::TRecordingDialog Dialog;
    TMessagePump Pump;
    TClock Clock;
    TFormatSettings Format;
};

void WriteFile(const std::filesystem::path& path, const std::string& content) {
    std::ofstream(path) << content;
}

TEST(KilledCheck, RecordsEachChangeExactlyOnceAndLeavesEveryFileReadable) {
    test::TTempHome home;
    test::TTempDir tree;
    // Every round gets its own file to modify and one to delete, made before the first snapshot.
    for (int r = 0; r < kRounds; ++r) {
        WriteFile(tree.Path() / ("m" + std::to_string(r)), "x");
        WriteFile(tree.Path() / ("d" + std::to_string(r)), "x");
    }
    std::string error;
    const auto server =
        test::TTestFtpServer::Start(test::TServerKind::Pyftpdlib, tree.Path(), error);
    ASSERT_TRUE(server) << error;
    ASSERT_EQ(Orlithctl({"add", "site", server->HostPort(), "--anonymous"}), TRun::Completed);
    ASSERT_EQ(Orlithctl({"check", "site"}), TRun::Completed);  // the first snapshot, silently

    int killed = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("killed after " + std::to_string(round) + " file operations");
        const std::string r = std::to_string(round);
        WriteFile(tree.Path() / ("n" + r), "new");
        WriteFile(tree.Path() / ("m" + r), "modified, longer");
        std::filesystem::remove(tree.Path() / ("d" + r));

        // The second argument sets after how many file operations the run is killed; the trace
        // names that count.
        const TRun interrupted = Orlithctl({"check", "site"}, round);
        {
            // A fresh state reads the store just after the kill, before the next check runs.
            TStoredState state;
            state.ReadAllEvents();
            state.ExpectSnapshotsReadable();
        }
        ASSERT_EQ(Orlithctl({"check", "site"}), TRun::Completed);
        TStoredState state;
        const auto events = state.ReadAllEvents();
        // After the completed check, each of the round's three changes must appear once: neither
        // lost by the kill nor recorded a second time.
        for (const std::string& change : {"A n" + r, "M m" + r, "D d" + r})
            EXPECT_EQ(events.count(change), 1U) << change << " recorded that often";
        if (interrupted != TRun::Killed) break;  // the check ran to its end: every point was tried
        ++killed;
    }
    // More than ten kills shows the kill points were really reached.
    EXPECT_GT(killed, 10);
    std::printf("a check was killed at each of its first %d file operations\n", killed);
}

}  // namespace
}  // namespace orlith
