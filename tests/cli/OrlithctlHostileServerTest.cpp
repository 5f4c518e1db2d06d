#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/CliHarness.h"
#include "ftp/TestFtpServers.h"

namespace orlith {
namespace {

using namespace test;

// Far below what the unbounded program took (gigabytes), well above what a check needs.
constexpr long kPeakBoundKiB = 160 * 1024;

std::string Entry(char type, const std::string& name) {
    return std::string(1, type) + "rw-r--r--    1 ftp      ftp             7 Jan 12  2004 " + name +
           "\r\n";
}

// The listing of a recursive check whose second section is named by a header of
// headerBytes, with entries short lines under it.
std::string GiantHeaderListing(std::size_t headerBytes, int entries) {
    std::string listing =
        ".:\r\n" + Entry('d', "x") + "\r\n./x" + std::string(headerBytes, 'y') + ":\r\n";
    for (int i = 0; i < entries; ++i) listing += Entry('-', "f" + std::to_string(i));
    return listing;
}

const std::string kOdd[] = {"tab\there", "back\bspace", "one", "cr\r", "l\nf"};

// The odd names, with "one\x01" beside "one" when asked: it sorts before "one" as a
// whole line but after it as a name.
std::string OddNamesListing(bool withOneX01, bool withDotDirectory) {
    std::string listing = ".:\r\n";
    for (const auto& name : kOdd) listing += Entry('-', name);
    if (withOneX01) listing += Entry('-', "one\x01");
    if (withDotDirectory) listing += Entry('d', "dir.") + "\r\n./dir.:\r\n" + Entry('-', "inner");
    return listing;
}

// The paths of the day's file events, read back from the URL export (files only), which
// percent-encodes every byte of a name.
std::set<std::string> EventPaths(const std::string& hostPort) {
    const TRun urls = Ctl({"events", "site", "--format", "url"});
    std::set<std::string> paths;
    const std::string start = "@" + hostPort;
    std::size_t at = 0;
    for (std::size_t end; (end = urls.Out.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string url = urls.Out.substr(at, end - at);
        std::size_t p = url.find(start);
        if (p == std::string::npos) continue;
        std::string path;
        for (p += start.size(); p < url.size(); ++p) {
            if (url[p] == '%' && p + 2 < url.size()) {
                path += static_cast<char>(std::stoi(url.substr(p + 1, 2), nullptr, 16));
                p += 2;
            } else {
                path += url[p];
            }
        }
        paths.insert(path);
    }
    return paths;
}

struct TCheckStep {
    std::string Listing;  // served to this check; empty serves the one before
    std::string Output;   // status text and the added, modified and deleted counts
};

struct THostileCase {
    const char* Name;
    const char* Scenario;
    std::vector<TCheckStep> Checks;
    std::set<std::string> Paths = {};  // of every file event recorded
};

void PrintTo(const THostileCase& c, std::ostream* out) {
    *out << c.Name;
}

class OrlithctlHostileServerTest : public ::testing::TestWithParam<THostileCase> {
protected:
    TTempHome Home;
    TTempDir Dir;
};

// Each check of the built program against the misbehaving server ends with the outcome
// it should, records exactly the changes there are, and holds a bounded amount of memory.
TEST_P(OrlithctlHostileServerTest, ChecksEndBoundedWithTheExpectedOutcome) {
    const THostileCase& c = GetParam();
    const auto listing = Dir.Path() / "listing.txt";
    WriteFile(listing, c.Checks.front().Listing);
    std::string error;
    const auto server = TScriptedFtpServer::Start(c.Scenario, error, listing.string());
    ASSERT_TRUE(server) << error;
    const TRun add =
        Ctl({"add", "site", server->HostPort(), "--anonymous", "--recursive", "--initial-add"});
    ASSERT_EQ(add.Exit, kExitOk) << add.Err;
    const TRun set = Ctl({"set", "site", "FilterDirItems=0"});
    ASSERT_EQ(set.Exit, kExitOk) << set.Err;

    for (std::size_t i = 0; i < c.Checks.size(); ++i) {
        SCOPED_TRACE("check " + std::to_string(i + 1));
        const TCheckStep& step = c.Checks[i];
        if (i > 0 && !step.Listing.empty()) WriteFile(listing, step.Listing);
        const TRun run = CtlProcess(Home, {"check", "site"});
        EXPECT_EQ(run.Out, step.Output + "\n") << run.Err;
        EXPECT_EQ(run.Exit, step.Output.starts_with("OK.") ? kExitOk : kExitRefused);
        EXPECT_LT(run.PeakKiB, kPeakBoundKiB);
        RecordProperty("peak_kib_check_" + std::to_string(i + 1), std::to_string(run.PeakKiB));
        // The stored status text is the one shown, bounded too.
        const Rows rows = Split(Ctl({"list"}).Out);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].at(6), step.Output.substr(0, step.Output.find('\t')));
    }
    EXPECT_EQ(EventPaths(server->HostPort()), c.Paths);
}

const std::string kTooLong = "The server's reply was longer than 64 KiB.\t0\t0\t0";

INSTANTIATE_TEST_SUITE_P(
    Cases, OrlithctlHostileServerTest,
    ::testing::Values(THostileCase{"OversizedReply", "login-reply-oversized", {{"", kTooLong}}},
                      THostileCase{"EndlessReply", "greeting-endless", {{"", kTooLong}}},
                      THostileCase{"EndlessReplyLine", "greeting-endless-line", {{"", kTooLong}}},
                      THostileCase{
                          "GiantSectionHeader",
                          "default",
                          {{GiantHeaderListing(std::size_t{1} << 20, 200),
                            "Listing too large: a path over 4096 bytes or a snapshot over 256 "
                            "MiB.\t0\t0\t0"}}},
                      // Names holding the records' separators and control bytes, and a directory
                      // whose name ends in a dot: each change recorded once under its exact name,
                      // "one\x01" added beside "one" without touching it, and the directory's
                      // deletion reported with what was inside.
                      THostileCase{"OddNames",
                                   "default",
                                   {{OddNamesListing(false, true), "OK.\t7\t0\t0"},
                                    {OddNamesListing(true, true), "OK.\t1\t0\t0"},
                                    {"", "OK.\t0\t0\t0"},
                                    {OddNamesListing(true, false), "OK.\t0\t0\t2"}},
                                   {"/tab\there", "/back\bspace", "/one\x01", "/one", "/cr\r",
                                    "/l\nf", "/dir./inner"}}),
    [](const auto& test) { return std::string(test.param.Name); });

}  // namespace
}  // namespace orlith
