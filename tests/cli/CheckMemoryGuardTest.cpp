#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "cli/CliCommands.h"
#include "cli/CliHarness.h"
#include "ftp/TestFtpServers.h"

namespace orlith {
namespace {

using namespace test;

// What a check may hold for its listing, as a multiple of the listing's bytes.
constexpr double kMaxListingMultiple = 2.2;

// A recursive listing of directories × files entries in vsftpd's "-laR" form; with changed,
// every hundredth file has another size. Written line by line, so the test program itself
// stays small beside the checks it measures.
std::uintmax_t WriteListing(const std::filesystem::path& path, int directories, int files,
                            bool changed) {
    std::ofstream out(path, std::ios::binary);
    char line[160];
    out << ".:\r\n";
    for (int d = 0; d < directories; ++d) {
        std::snprintf(line, sizeof line,
                      "drwxr-xr-x    2 1000     1000         4096 Mar 03  2025 dir%04d\r\n", d);
        out << line;
    }
    for (int d = 0; d < directories; ++d) {
        std::snprintf(line, sizeof line, "\r\n./dir%04d:\r\n", d);
        out << line;
        for (int f = 0; f < files; ++f) {
            const long size = 1000 + f * 7 + ((changed && f % 100 == 0) ? 1 : 0);
            std::snprintf(line, sizeof line,
                          "-rw-r--r--    1 1000     1000     %8ld Nov 20 10:30 file-%04d.dat\r\n",
                          size, f);
            out << line;
        }
    }
    out.close();
    return std::filesystem::file_size(path);
}

class CheckMemoryGuardTest : public ::testing::Test {
protected:
    // Each connection lists from a server of its own; returns the listing's file.
    std::filesystem::path AddConnection(const std::string& name) {
        auto listing = Dir.Path() / (name + ".txt");
        WriteListing(listing, 1, 1, false);
        std::string error;
        Servers.push_back(TScriptedFtpServer::Start("default", error, listing.string()));
        EXPECT_TRUE(Servers.back()) << error;
        const TRun add =
            Ctl({"add", name, Servers.back()->HostPort(), "--anonymous", "--recursive"});
        EXPECT_EQ(add.Exit, kExitOk) << add.Err;
        return listing;
    }

    long CheckPeakKiB(const std::string& name, const std::string& expectedOutput) {
        const TRun run = CtlProcess(Home, {"check", name});
        EXPECT_EQ(run.Out, expectedOutput) << run.Err;
        return run.PeakKiB;
    }

    TTempHome Home;
    TTempDir Dir;
    std::vector<std::unique_ptr<TScriptedFtpServer>> Servers;
};

// The memory a check of 200,000 entries takes beyond the same program's check of a
// handful, against the listing's size: both measured in this run, so a busy machine moves
// neither the ratio nor the result.
TEST_F(CheckMemoryGuardTest, ACheckHoldsAtMostTwiceItsListing) {
    const auto small = AddConnection("small");
    const auto large = AddConnection("large");
    WriteListing(small, 2, 5, false);
    const long smallFirst = CheckPeakKiB("small", "OK.\t0\t0\t0\n");
    WriteListing(small, 2, 5, true);
    const long smallSecond = CheckPeakKiB("small", "OK.\t0\t2\t0\n");

    const double listingKiB = static_cast<double>(WriteListing(large, 200, 1000, false)) / 1024;
    const long largeFirst = CheckPeakKiB("large", "OK.\t0\t0\t0\n");
    WriteListing(large, 200, 1000, true);
    const long largeSecond = CheckPeakKiB("large", "OK.\t0\t2000\t0\n");

    const double first = static_cast<double>(largeFirst - smallFirst) / listingKiB;
    const double second = static_cast<double>(largeSecond - smallSecond) / listingKiB;
    RecordProperty("listing_kib", std::to_string(listingKiB));
    RecordProperty("first_check_multiple", std::to_string(first));
    RecordProperty("second_check_multiple", std::to_string(second));
    EXPECT_LE(first, kMaxListingMultiple) << largeFirst << " KiB against " << smallFirst;
    EXPECT_LE(second, kMaxListingMultiple) << largeSecond << " KiB against " << smallSecond;
}

}  // namespace
}  // namespace orlith
