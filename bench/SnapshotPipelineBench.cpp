// One check of a recursive listing of a million entries with 1% changed, measured side
// by side with `LC_ALL=C sort --parallel=1` of the same listing text. Prints wall times
// and the peak memory of the check against the listing's size.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ConnectionTable.h"
#include "scan/SignatureFile.h"
#include "scan/SnapshotPipeline.h"
#include "store/EventStore.h"

namespace {

using namespace orlith;
using Clock = std::chrono::steady_clock;

// The listing holds 1000 directories of 1000 files, and main reports 1000 × (1000 + 1) = 1,001,000
// entries, counting each directory line once.
constexpr int kDirectories = 1000;
constexpr int kFilesPerDirectory = 1000;

// vsftpd's "-laR" form; every hundredth file of the changed listing has another size.
std::string MakeListing(bool changed) {
    std::string text;
    // Each file line is 71 bytes with its CRLF, so about a million of them come to roughly 71 MB;
    // reserving 80 MB lets the text be built without regrowing.
    text.reserve(80'000'000);
    // 160 bytes is more than twice the longest formatted line, so snprintf never truncates here.
    char line[160];
    text += ".:\r\n";
    for (int d = 0; d < kDirectories; ++d) {
        std::snprintf(line, sizeof line,
                      "drwxr-xr-x    2 1000     1000         4096 Mar 03  2025 dir%04d\r\n", d);
        text += line;
    }
    for (int d = 0; d < kDirectories; ++d) {
        // A blank line and then the "./dirNNNN:" header open each subdirectory's block, in the -R
        // form.
        std::snprintf(line, sizeof line, "\r\n./dir%04d:\r\n", d);
        text += line;
        for (int f = 0; f < kFilesPerDirectory; ++f) {
            // In the changed listing, only f = 0, 100, …, 900 get one byte more (f = 100 gives
            // 1701 instead of 1700). That is 10 files per directory and 10,000 in all, which is
            // 1%.
            const long size = 1000 + f * 7 + ((changed && f % 100 == 0) ? 1 : 0);
            std::snprintf(line, sizeof line,
                          "-rw-r--r--    1 1000     1000     %8ld Nov 20 10:30 file-%04d.dat\r\n",
                          size, f);
            text += line;
        }
    }
    return text;
}

// At its exact size: a string grown while reading would count its doubling to the check.
std::string ReadFile(const std::string& path) {
    // The string is sized from file_size and filled in place by a single read.
    std::string text(std::filesystem::file_size(path), '\0');
    std::ifstream(path, std::ios::binary)
        .read(text.data(), static_cast<std::streamsize>(text.size()));
    return text;
}

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The check in a child process of its own, so its peak memory is its own.
void RunCheck(const std::string& folder, const std::string& listingFile, int reportFd) {
    TDataFolders folders;
    folders.DataFolder = folder + "/data/";
    folders.SignaturesFolder = folders.DataFolder + "Signatures/";
    folders.EventsFolder = folders.DataFolder + "Events/";
    // This builds a one-connection table. Its ID names the signature file "00BE4C.sign" that main
    // saves and restores between rounds.
    const std::string key(57, 'k');
    TConnectionTable table;
    table.Dbs.emplace_back();
    table.ConnectionIDs = "00BE4C ";
    TBusyFlags busy;
    // The dialog prints each message to stderr and answers OK, so no message can wait for input in
    // the child.
    struct : TMessageDialog {
        TModalResult ShowMessageDialog(const std::string&, const std::string& text,
                                       TMessageKind) override {
            std::fprintf(stderr, "%s\n", text.c_str());
            return mrOk;
        }
    } dialog;
    TMessagePump pump;
    TFormatSettings format;
    const TFixedClock clock{EncodeDateTime({2026, 12, 16, 9})};
    TEventStore events({folders, key, busy, dialog, pump, clock});
    TSignatureFile signatures(folders, key, dialog);
    TSnapshotPipeline pipeline({table, format, signatures, events, pump, clock, folders});
    TCheckContext context;
    context.AlertOnAdded = context.AlertOnDeleted = context.AlertOnModified = true;

    // The file is read and split before the clock starts, so only parsing, comparing and
    // committing are timed.
    TTextLines listing = TTextLines::Split(ReadFile(listingFile));
    const auto start = Clock::now();
    TCheckCounts counts;
    const TCompareOutcome outcome =
        pipeline.ParseAndCompare(context, 0, 46372.4, listing, {}, counts);
    pipeline.CommitAfterCheck();
    const double seconds = Seconds(start);
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    char report[200];
    // The four fields are written in the order that CheckInChild's sscanf reads them back.
    const int length =
        std::snprintf(report, sizeof report, "%f %ld %d %d\n", seconds, usage.ru_maxrss * 1024L,
                      static_cast<int>(outcome), counts.Modified);
    [[maybe_unused]] const auto written =
        ::write(reportFd, report, static_cast<std::size_t>(length));
}

struct TCheckFigures {
    double Seconds = 0;
    long PeakBytes = 0;
    int Outcome = 0;
    int Modified = 0;
};

TCheckFigures CheckInChild(const std::string& folder, const std::string& listingFile) {
    int pipeFds[2];
    // If the pipe cannot be made, the result is all zeros and no child is started.
    if (::pipe(pipeFds) != 0) return {};
    const pid_t child = ::fork();
    // The child uses _exit so that the stdio buffers it copied from the parent are not flushed a
    // second time.
    if (child == 0) {
        ::close(pipeFds[0]);
        RunCheck(folder, listingFile, pipeFds[1]);
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char buffer[200] = {};
    // The buffer is zeroed and one byte is left unread, so it stays terminated for sscanf. If the
    // child writes nothing, the read sees end of file.
    [[maybe_unused]] const auto got = ::read(pipeFds[0], buffer, sizeof buffer - 1);
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    TCheckFigures figures;
    // Any field that sscanf does not match keeps its zero default.
    std::sscanf(buffer, "%lf %ld %d %d", &figures.Seconds, &figures.PeakBytes, &figures.Outcome,
                &figures.Modified);
    return figures;
}

double SortSeconds(const std::string& listingFile) {
    const auto start = Clock::now();
    // LC_ALL=C makes sort compare bytes, and --parallel=1 keeps it to one thread. The path is
    // single-quoted for the shell and the output is discarded.
    const std::string command = "LC_ALL=C sort --parallel=1 '" + listingFile + "' > /dev/null";
    // If sort exits with a non-zero status, the time is reported as -1.
    if (std::system(command.c_str()) != 0) return -1;
    return Seconds(start);
}

}  // namespace

int main() {
    char pattern[] = "/tmp/orlith-snapshot-bench-XXXXXX";
    // mkdtemp replaces the XXXXXX with a unique suffix and creates the folder.
    const std::string folder = ::mkdtemp(pattern);
    const std::string before = folder + "/before.txt";
    const std::string after = folder + "/after.txt";
    std::ofstream(before, std::ios::binary) << MakeListing(false);
    std::ofstream(after, std::ios::binary) << MakeListing(true);
    const auto listingBytes = std::filesystem::file_size(after);

    // This first check, over the unchanged listing, writes the baseline signature file. Its
    // figures are discarded.
    CheckInChild(folder, before);  // stores the first snapshot
    std::printf("listing: %d entries, %.1f MB\n", kDirectories * (kFilesPerDirectory + 1),
                listingBytes / 1e6);
    std::printf("%-34s %10s %10s\n", "round", "check s", "sort s");
    double bestCheck = 1e9, bestSort = 1e9;
    long peak = 0;
    for (int round = 1; round <= 3; ++round) {
        // The events are cleared each round, so every round writes its events into an empty
        // folder.
        std::filesystem::remove_all(folder + "/data/Events");
        // The changed listing is compared with the first one each round.
        std::filesystem::copy_file(folder + "/data/Signatures/00BE4C.sign", folder + "/first.sign",
                                   std::filesystem::copy_options::skip_existing);
        std::filesystem::copy_file(folder + "/first.sign", folder + "/data/Signatures/00BE4C.sign",
                                   std::filesystem::copy_options::overwrite_existing);
        const TCheckFigures check = CheckInChild(folder, after);
        // sort is timed on the same changed listing just after the check.
        const double sort = SortSeconds(after);
        std::printf("round %d (outcome %d, %d modified)%*s %10.3f %10.3f\n", round, check.Outcome,
                    check.Modified, 4, "", check.Seconds, sort);
        // Times keep their minimum over the three rounds, while memory keeps its maximum.
        bestCheck = std::min(bestCheck, check.Seconds);
        bestSort = std::min(bestSort, sort);
        peak = std::max(peak, check.PeakBytes);
    }
    std::printf("best check / best sort: %.2f (target 1.3 at most)\n", bestCheck / bestSort);
    // The ratio divides peak bytes by the changed listing's size on disk.
    std::printf("peak memory of the check: %.1f MB = %.2f x the listing (target 2 at most)\n",
                peak / 1e6, static_cast<double>(peak) / static_cast<double>(listingBytes));
    std::filesystem::remove_all(folder);
    return 0;
}
