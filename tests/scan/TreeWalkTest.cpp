/*
 * Tests how a check decides that a server's recursive listing failed, and how it then walks the
 * tree one directory at a time. JudgeRecursiveListing and SubdirectoryNames are tested on their
 * own. The fixture writes a tree as JSON for a scripted FTP server, logs in, changes to /top and
 * calls FetchListing with the chosen method and limits. A walk's result has the same shape as a
 * recursive listing: the top directory's lines, then a "./path:" header and the lines of each
 * subdirectory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ftp/TestFtpServers.h"
#include "scan/CheckOutcome.h"
#include "scan/ListingFetch.h"
#include "scan/ListingParser.h"
#include "scan/TreeWalk.h"

namespace orlith::test {
namespace {

namespace fs = std::filesystem;

std::string Entry(char type, const std::string& name) {
    // Every entry shares the same size and date, so only the type letter and the name vary.
    return std::string(1, type) + "rwxr-xr-x    1 ftp      ftp            42 Jan 12  2004 " + name;
}

TTextLines LinesOf(const std::vector<std::string>& lines) {
    TTextLines text;
    for (const auto& line : lines) text.Append(line);
    return text;
}

std::vector<std::string> Strings(const TTextLines& lines) {
    std::vector<std::string> strings;
    for (std::size_t i = 0; i < lines.Count(); ++i) strings.emplace_back(lines[i]);
    return strings;
}

TEST(RecursiveListingJudgement, FallsBackOnlyWhenTheServerRefusedIgnoredOrCutIt) {
    const TTextLines withDirectory = LinesOf({Entry('d', "."), Entry('d', "sub"), Entry('-', "f")});
    const TTextLines withHeader = LinesOf({Entry('d', "sub"), "", "./sub:", Entry('-', "g")});
    const TTextLines flat = LinesOf({Entry('d', ".."), Entry('-', "f"), Entry('l', "l -> sub")});
    const struct {
        const char* Label;
        int Code;
        std::string Text;
        const TTextLines& Lines;
        TListingFallback Expected;
    } cases[] = {
        {"refused", 550, "No such file or directory.", flat, TListingFallback::Refused},
        {"refused at the end", 501, "Bad option", flat, TListingFallback::Refused},
        {"ignored", 226, "Transfer complete", withDirectory, TListingFallback::Ignored},
        {"cut short", 226, "Output truncated to 10000 matches\r\n1 matches total", withHeader,
         TListingFallback::Truncated},
        {"recursive", 226, "Transfer complete", withHeader, TListingFallback::None},
        {"no subdirectory to miss", 226, "Transfer complete", flat, TListingFallback::None},
        {"a failure of its own", 426, "Transfer aborted", withDirectory, TListingFallback::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JudgeRecursiveListing(c.Code, c.Text, c.Lines), c.Expected) << c.Label;
}

TEST(SubdirectoryNames, AreTheDirectoriesInByteOrderWithoutDotsOrLinks) {
    // Dot entries, links, files and header lines are left out. Names keep trailing blanks and
    // dots, and byte order puts "Alpha" before "dir.".
    const TTextLines listing =
        LinesOf({Entry('d', "."), Entry('d', ".."), Entry('d', "zeta"), Entry('d', "Alpha"),
                 Entry('d', "dir."), Entry('d', "with blanks "), Entry('l', "link -> zeta"),
                 Entry('-', "file"), "./not-an-entry:"});
    EXPECT_EQ(SubdirectoryNames(listing),
              (std::vector<std::string>{"Alpha", "dir.", "with blanks ", "zeta"}));
}

// The scripted server playing a tree whose listings the test writes as JSON.
class TreeWalkTest : public ::testing::Test {
protected:
    void Serve(const std::map<std::string, std::vector<std::string>>& tree) {
        WriteScriptedTree(Dir.Path() / "tree.json", tree);
        std::string error;
        Server = TScriptedFtpServer::Start("tree", error, (Dir.Path() / "tree.json").string());
        ASSERT_TRUE(Server) << error;
    }

    // Each call logs in again, so a connection left open must be closed before the next call.
    TListingReport Fetch(TListingMethod method, const TWalkLimits& limits, TTextLines& listing) {
        TFtpLogin login;
        login.Host = "127.0.0.1";
        login.Port = Server->Port();
        login.Username = "anonymous";
        login.Password = "guest@example.com";
        Client.SetLogin(login);
        EXPECT_TRUE(Client.Connect()) << Client.LastReply().Text();
        EXPECT_TRUE(Client.ChangeDir("/top"));
        TCheckContext context;
        context.RemoteDirectory = "/top";
        context.ScanRecursive = true;
        context.ListingMethod = method;
        return FetchListing(Client, context, limits, listing);
    }

    TTempDir Dir;
    std::unique_ptr<TScriptedFtpServer> Server;
    TFtpClient Client;
};

// The top listing comes first as the server gave it. Then the subdirectories follow in byte order,
// "a b" before "gone" before "zeta", each section fully before the next, so "a b/deep" comes
// before "zeta".
TEST_F(TreeWalkTest, WalksDepthFirstInNameOrderAndSkipsWhatVanished) {
    Serve({{"/top",
            {Entry('d', "."), Entry('d', ".."), Entry('d', "zeta"), Entry('d', "a b"),
             Entry('d', "gone"), Entry('l', "up -> .."), Entry('-', "file")}},
           {"/top/a b", {Entry('d', "deep"), Entry('-', "in a")}},
           {"/top/a b/deep", {Entry('-', "in deep")}},
           {"/top/zeta", {}}});
    TTextLines listing;
    const TListingReport report = Fetch(TListingMethod::Automatic, {}, listing);
    EXPECT_TRUE(report.Listed);
    // The scripted server does not take the recursive listing, so Automatic falls back to walking.
    EXPECT_EQ(report.Fallback, TListingFallback::Refused);
    EXPECT_EQ(report.BoundText, "");
    // "gone" has no listing in the script and leaves no header. The empty "zeta" still gets its
    // header, and the link "up -> .." is not followed.
    EXPECT_EQ(Strings(listing),
              (std::vector<std::string>{Entry('d', "."), Entry('d', ".."), Entry('d', "zeta"),
                                        Entry('d', "a b"), Entry('d', "gone"),
                                        Entry('l', "up -> .."), Entry('-', "file"),
                                        "./a b:", Entry('d', "deep"), Entry('-', "in a"),
                                        "./a b/deep:", Entry('-', "in deep"), "./zeta:"}));
}

TEST_F(TreeWalkTest, ABoundReachedFailsTheWholeListingWithItsOwnText) {
    Serve({{"/top", {Entry('d', "a"), Entry('d', "b"), Entry('-', "file")}},
           {"/top/a", {Entry('d', "deeper")}},
           {"/top/a/deeper", {Entry('-', "x")}},
           {"/top/b", {}}});
    const struct {
        const char* Label;
        TWalkLimits Limits;
        std::string Text;
    } cases[] = {
        {"depth",
         {.MaxDepth = 1},
         "The tree is more than 1 directories deep; it was not compared."},
        {"directories",
         {.MaxDirectories = 3},
         "The tree holds more than 3 directories; it was not compared."},
        {"bytes",
         {.MaxBytes = 100},
         "The listings of the tree came to more than 100 bytes; the tree was not compared."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TTextLines listing;
        const TListingReport report = Fetch(TListingMethod::Walk, c.Limits, listing);
        // A bound fails the whole fetch and leaves the listing empty, not partly filled.
        EXPECT_FALSE(report.Listed);
        EXPECT_EQ(report.BoundText, c.Text);
        EXPECT_TRUE(listing.Empty());
        // The next case's Fetch connects again, so this connection is closed first.
        Client.Disconnect();
    }
    TTextLines listing;
    // Limits equal to the tree's own depth of 2 and four directories pass, so only going over a
    // bound fails.
    EXPECT_TRUE(Fetch(TListingMethod::Walk, {.MaxDepth = 2, .MaxDirectories = 4}, listing).Listed);
}

// The snapshot could not hold the path, so the walk does not go on to list it.
TEST_F(TreeWalkTest, APathLongerThanASnapshotHoldsFailsTheListing) {
    // One byte over kMaxSnapshotPathBytes, so the subdirectory's path cannot fit a snapshot line.
    const std::string name(kMaxSnapshotPathBytes + 1, 'n');
    Serve({{"/top", {Entry('d', name)}}, {"/top/" + name, {}}});
    TTextLines listing;
    const TListingReport report = Fetch(TListingMethod::Walk, {}, listing);
    EXPECT_FALSE(report.Listed);
    EXPECT_EQ(report.BoundText, ListingTooLargeText());
}

}  // namespace
}  // namespace orlith::test
