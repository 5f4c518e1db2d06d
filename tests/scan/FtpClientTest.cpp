/*
 * Exercises TFtpClient end to end, against real FTP servers of several kinds started over a
 * temporary tree and against a scripted server that plays a named scenario, serves a listing file
 * and can record the commands it gets. Tests follow the worker's order of calls: SetLogin, often
 * SetLastReplyCode as a baseline, Connect, then ChangeDir and List only after the step before
 * succeeded, and Disconnect, after which LastReplyCode and LastReply tell the outcome. TFtpLimits
 * sets time-outs and size caps, and several tests check that a session ends at the bound they set
 * and names it in the last reply.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "ftp/FtpClientCalls.h"
#include "ftp/TestFtpServers.h"
#include "scan/FtpClient.h"

namespace orlith::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// ---- Debian's servers ----

class RealServerTest : public ::testing::TestWithParam<TServerKind> {
protected:
    void SetUp() override {
        ORLITH_REQUIRE_TEST_SERVER(GetParam());
        // A subdirectory, a name with blanks, a symlink and a hidden file.
        const fs::path& root = Tree.Path();
        fs::create_directory(root / "sub");
        std::ofstream(root / "plain.txt") << "plain\n";
        std::ofstream(root / "name with blanks.txt") << "blanks\n";
        std::ofstream(root / ".hidden") << "hidden\n";
        std::ofstream(root / "sub" / "inner.txt") << "inner\n";
        // The target is relative, so servers list the entry as "link -> plain.txt".
        fs::create_symlink("plain.txt", root / "link");
        std::string error;
        // Start serves root; on failure it returns null and leaves the reason in error.
        Server = TTestFtpServer::Start(GetParam(), root, error);
        ASSERT_NE(Server, nullptr) << error;
    }

    // An ASSERT here only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test; the message carries the last reply and the server's own output.
    void Connect(TFtpClient& client) {
        client.SetLogin(LoginTo(Server->Port()));
        ASSERT_TRUE(client.Connect())
            << client.LastReplyCode() << " " << client.LastReply().Text() << "\n"
            << Server->Output();
    }

    // Members are destroyed in reverse order, so Server stops before Tree removes the directory it
    // serves.
    TTempDir Tree;
    std::unique_ptr<TTestFtpServer> Server;
};

TEST_P(RealServerTest, ChangesOnlyIntoDirectoriesThatExist) {
    TFtpClient client;
    ASSERT_NO_FATAL_FAILURE(Connect(client));
    // 250 is the FTP code for a completed CWD and 550 for a refused one; a plain file is refused
    // like a missing directory, and "/" leads back to the root.
    const struct {
        const char* Directory;
        bool Changed;
        int Code;
    } cases[] = {{"/sub", true, 250},
                 {"/missing", false, 550},
                 {"/plain.txt", false, 550},
                 {"/", true, 250}};
    for (const auto& c : cases) {
        EXPECT_EQ(client.ChangeDir(c.Directory), c.Changed) << c.Directory;
        EXPECT_EQ(client.LastReplyCode(), c.Code)
            << c.Directory << ": " << client.LastReply().Text();
    }
    // A refused CWD leaves the session open.
    EXPECT_TRUE(client.Connected());
}

TEST_P(RealServerTest, ListsEveryKindOfEntryInEachSession) {
    TFtpClient client;
    // The worker keeps one client for every check: a second session must start clean.
    for (int session = 1; session <= 2; ++session) {
        SCOPED_TRACE("session " + std::to_string(session));
        ASSERT_NO_FATAL_FAILURE(Connect(client));
        ASSERT_TRUE(client.ChangeDir("/"));
        std::vector<std::string> lines;
        EXPECT_TRUE(List(client, "-la", lines)) << client.LastReply().Text();
        // 226 closes a listing that was sent whole.
        EXPECT_EQ(client.LastReplyCode(), 226);
        for (const char* name :
             {"plain.txt", "name with blanks.txt", "sub", ".hidden", "link -> plain.txt"})
            EXPECT_TRUE(Lists(lines, name)) << name << " missing from:\n" << Joined(lines);
        // A plain "-la" does not descend, so the file inside sub must not appear.
        EXPECT_FALSE(Lists(lines, "inner.txt")) << Joined(lines);
        // The same client connects again in the next round.
        client.Disconnect();
        EXPECT_FALSE(client.Connected());
    }
}

TEST_P(RealServerTest, RecursiveListReachesSubdirectoriesOrIsRefused) {
    TFtpClient client;
    ASSERT_NO_FATAL_FAILURE(Connect(client));
    ASSERT_TRUE(client.ChangeDir("/"));
    std::vector<std::string> lines;
    // Whether "-laR" recurses depends on the server kind, so the result is judged per kind below.
    const bool listed = List(client, "-laR", lines);
    if (GetParam() == TServerKind::Pyftpdlib) {
        // pyftpdlib takes "-laR" for a path.
        EXPECT_FALSE(listed);
        EXPECT_EQ(client.LastReplyCode(), 550);
        EXPECT_TRUE(lines.empty());
    } else {
        EXPECT_TRUE(listed) << client.LastReply().Text();
        EXPECT_EQ(client.LastReplyCode(), 226);
        // A recursive listing reaches the file inside sub.
        EXPECT_TRUE(Lists(lines, "inner.txt")) << Joined(lines);
        EXPECT_TRUE(Lists(lines, "name with blanks.txt")) << Joined(lines);
    }
}

// The last argument names each instance by its server kind.
INSTANTIATE_TEST_SUITE_P(Servers, RealServerTest,
                         ::testing::Values(TServerKind::Pyftpdlib, TServerKind::Vsftpd,
                                           TServerKind::Proftpd, TServerKind::PureFtpd),
                         [](const auto& instance) { return KindName(instance.param); });

struct TUserLoginCase {
    TServerKind Kind;
    const char* Password;
    bool Connected;
};

// gtest prints a parameter through PrintTo in failure messages, so a failing row shows its kind
// and password.
void PrintTo(const TUserLoginCase& c, std::ostream* out) {
    *out << KindName(c.Kind) << " / " << c.Password;
}

class UserLoginTest : public ::testing::TestWithParam<TUserLoginCase> {};

// vsftpd is left out: it serves anonymous sessions only here.
TEST_P(UserLoginTest, ConnectsOnlyWithTheRightPassword) {
    // Each row starts its own server over a one-file tree and logs in as "tester".
    const TUserLoginCase& c = GetParam();
    ORLITH_REQUIRE_TEST_SERVER(c.Kind);
    TTempDir tree;
    std::ofstream(tree.Path() / "plain.txt") << "plain\n";
    std::string error;
    const auto server = TTestFtpServer::Start(c.Kind, tree.Path(), error);
    ASSERT_NE(server, nullptr) << error;
    TFtpClient client;
    client.SetLogin(LoginTo(server->Port(), "tester", c.Password));
    // With 200 as the baseline, a 530 afterwards can only have come from the server.
    client.SetLastReplyCode(200);
    // A wrong password is answered after a few seconds' delay on most servers.
    EXPECT_EQ(client.Connect(), c.Connected);
    EXPECT_EQ(client.Connected(), c.Connected);
    if (!c.Connected) {
        // 530 is the FTP code for a refused login.
        EXPECT_EQ(client.LastReplyCode(), 530) << client.LastReply().Text();
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, UserLoginTest,
                         ::testing::Values(TUserLoginCase{TServerKind::Pyftpdlib, "secret", true},
                                           TUserLoginCase{TServerKind::Pyftpdlib, "wrong", false},
                                           TUserLoginCase{TServerKind::Proftpd, "secret", true},
                                           TUserLoginCase{TServerKind::Proftpd, "wrong", false},
                                           TUserLoginCase{TServerKind::PureFtpd, "secret", true},
                                           TUserLoginCase{TServerKind::PureFtpd, "wrong", false}),
                         [](const auto& instance) {
                             // Each kind has two rows, so the suffix keeps test names distinct.
                             return KindName(instance.param.Kind) +
                                    (instance.param.Connected ? "_right" : "_wrong");
                         });

// ---- The scripted server ----

const std::vector<std::string> kListing = {
    "drwxr-xr-x    2 ftp      ftp          4096 Jan 01  2024 pub",
    "-rw-r--r--    1 ftp      ftp           120 Mar 05 10:15 read me.txt",
};

class ScriptedServerTest : public ::testing::Test {
protected:
    // The scenario serving listingText; nullptr (with a failure added) when it did not start.
    std::unique_ptr<TScriptedFtpServer> Start(const std::string& scenario,
                                              const std::string& listingText,
                                              const std::string& recordFile = "") {
        // Binary mode writes the listing's line ends exactly as given, which the line-end tests
        // depend on.
        const fs::path listing = Dir.Path() / "listing.txt";
        std::ofstream(listing, std::ios::binary) << listingText;
        std::string error;
        auto server = TScriptedFtpServer::Start(scenario, error, listing.string(), recordFile);
        // ADD_FAILURE does not stop the test, so each caller still asserts the pointer is not
        // null.
        if (server == nullptr) ADD_FAILURE() << error;
        return server;
    }
    std::unique_ptr<TScriptedFtpServer> Start(const std::string& scenario) {
        // The default listing is kListing with CR LF after each line.
        return Start(scenario, kListing[0] + "\r\n" + kListing[1] + "\r\n");
    }

    TTempDir Dir;
};

struct TScenarioCase {
    const char* Scenario;
    bool Connected;
    int Code;  // of the last reply, after the session's last step
    std::vector<std::string> Text;
    // The defaults describe a full session, so rows that fail at login give only the first four
    // fields and expect no lines.
    bool ChangedDir = true;
    bool Listed = true;
    std::vector<std::string> Lines = {};
};

void PrintTo(const TScenarioCase& c, std::ostream* out) {
    *out << c.Scenario;
}

class ScenarioTest : public ScriptedServerTest,
                     public ::testing::WithParamInterface<TScenarioCase> {};

// A session as the worker runs it: connect, CWD, LIST, disconnect, each step only
// after the one before succeeded.
TEST_P(ScenarioTest, EndsWithTheDecidingReply) {
    const TScenarioCase& c = GetParam();
    const auto server = Start(c.Scenario);
    ASSERT_NE(server, nullptr);
    TFtpLimits limits;
    limits.ReadTimeoutMs = 10'000;
    TFtpClient client(limits);
    client.SetLogin(LoginTo(server->Port()));
    // When no reply arrives at all, as in "close-mid-reply", Connect fails and this 200 is still
    // the last code.
    client.SetLastReplyCode(200);
    EXPECT_EQ(client.Connect(), c.Connected);
    EXPECT_EQ(client.Connected(), c.Connected);
    std::vector<std::string> lines;
    if (client.Connected()) {
        const bool changed = client.ChangeDir("/pub");
        EXPECT_EQ(changed, c.ChangedDir);
        if (changed) {
            EXPECT_EQ(List(client, "-la", lines), c.Listed);
        }
    }
    // Lines stay empty whenever List is not reached or fails.
    EXPECT_EQ(lines, c.Lines);
    EXPECT_EQ(client.LastReplyCode(), c.Code);
    if (!c.Text.empty()) {
        EXPECT_EQ(client.LastReply().Lines, c.Text);
    }
    // The outcome's text is read after the disconnect: QUIT's goodbye must not replace it.
    const TFtpReply deciding = client.LastReply();
    client.Disconnect();
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(client.LastReplyCode(), deciding.Code);
    EXPECT_EQ(client.LastReply().Lines, deciding.Lines);
}

// A 200 reply to CWD counts as a failed change, unlike the 250 real servers send; a 450 after LIST
// still returns true with no entries, while 550 makes List return false.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, ScenarioTest,
    ::testing::Values(
        TScenarioCase{"default", true, 226, {"Transfer complete"}, true, true, kListing},
        TScenarioCase{"multiline-greeting", true, 226, {"Transfer complete"}, true, true, kListing},
        // The data connection goes to the control peer, whatever address the 227 names.
        TScenarioCase{"pasv-other-address", true, 226, {"Transfer complete"}, true, true, kListing},
        TScenarioCase{"greeting-421", false, 421, {"Too many users"}},
        TScenarioCase{"login-refused", false, 530, {"Login incorrect"}},
        // No reply at all: the code the caller set stays, which tells "no response".
        TScenarioCase{"close-mid-reply", false, 200, {}},
        TScenarioCase{"cwd-200", true, 200, {"Directory changed"}, false},
        TScenarioCase{"cwd-550-multiline",
                      true,
                      550,
                      {"Failed to change directory:", " the folder is missing", "Try another one."},
                      false},
        // An end of transfer other than 226 completes the call; the caller judges the code.
        TScenarioCase{"list-450", true, 450, {"No files found"}, true, true, {}},
        TScenarioCase{"list-550", true, 550, {"No such file or directory"}, true, false, {}}),
    [](const auto& instance) {
        std::string name = instance.param.Scenario;
        // gtest names may hold only letters, digits and underscores, so the scenario's dashes are
        // replaced.
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

struct TStuckListingCase {
    const char* Scenario;
    int ReadTimeoutMs;
    std::size_t MaxListingBytes;
};

void PrintTo(const TStuckListingCase& c, std::ostream* out) {
    *out << c.Scenario;
}

class StuckListingTest : public ScriptedServerTest,
                         public ::testing::WithParamInterface<TStuckListingCase> {};

// A listing that stalls or never ends fails, keeps no partial lines and leaves the
// opening reply as the last one.
TEST_P(StuckListingTest, FailsWithTheOpeningReplyLast) {
    const TStuckListingCase& c = GetParam();
    const auto server = Start(c.Scenario);
    ASSERT_NE(server, nullptr);
    TFtpLimits limits;
    limits.ReadTimeoutMs = c.ReadTimeoutMs;
    limits.MaxListingBytes = c.MaxListingBytes;
    TFtpClient client(limits);
    client.SetLogin(LoginTo(server->Port()));
    ASSERT_TRUE(client.Connect());
    TTextLines lines;
    // This line must be gone after the failed List, which shows a failure keeps no lines at all.
    lines.Append("left from before");
    bool listed = true;
    // ASSERT_TRUE stops the test when List has not returned within three times kBound, so a
    // missing bound shows as a failure rather than a hang.
    ASSERT_TRUE(ReturnsWithin(client, 3 * kBound, [&] { listed = client.List("-la", lines); }));
    EXPECT_FALSE(listed);
    EXPECT_TRUE(lines.Empty());
    // 150 is the preliminary reply that opens the data transfer; with no final reply after it, it
    // stays the last one.
    EXPECT_EQ(client.LastReplyCode(), 150);
    EXPECT_EQ(client.LastReply().Text(), "Opening ASCII mode data connection for file list");
}

// Two rows end at a 500 ms read time-out with a 1 GiB cap out of reach; "list-huge" has a 60 s
// time-out and a 1 MiB cap, so the cap stops it.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, StuckListingTest,
    ::testing::Values(TStuckListingCase{"list-never-ends", 500, std::size_t{1} << 30},
                      TStuckListingCase{"data-stalls", 500, std::size_t{1} << 30},
                      // Only the size cap can end this one.
                      TStuckListingCase{"list-huge", 60'000, std::size_t{1} << 20}),
    [](const auto& instance) {
        std::string name = instance.param.Scenario;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

struct TLineEndCase {
    const char* Name;
    std::string Text;
    std::vector<std::string> Lines;
};

void PrintTo(const TLineEndCase& c, std::ostream* out) {
    *out << c.Name;
}

class LineEndTest : public ScriptedServerTest,
                    public ::testing::WithParamInterface<TLineEndCase> {};

TEST_P(LineEndTest, ListingIsCutIntoEntries) {
    // The default session serves exactly this text as the listing.
    const auto server = Start("default", GetParam().Text);
    ASSERT_NE(server, nullptr);
    TFtpClient client;
    client.SetLogin(LoginTo(server->Port()));
    ASSERT_TRUE(client.Connect());
    std::vector<std::string> lines;
    // An empty listing still succeeds, with no entries.
    EXPECT_TRUE(List(client, "-la", lines));
    EXPECT_EQ(lines, GetParam().Lines);
}

// A listing with LF-only ends is split at each LF, while in a CR LF listing a lone LF stays inside
// the entry, so the cut depends on the ends the listing uses; a last line without an end is kept.
INSTANTIATE_TEST_SUITE_P(
    Listings, LineEndTest,
    ::testing::Values(
        TLineEndCase{
            "CrLf",
            "-rw-r--r-- 1 ftp ftp 1 Jan 01  2024 a\r\n-rw-r--r-- 1 ftp ftp 1 Jan 01  2024 b\r\n",
            {"-rw-r--r-- 1 ftp ftp 1 Jan 01  2024 a", "-rw-r--r-- 1 ftp ftp 1 Jan 01  2024 b"}},
        TLineEndCase{
            "LfOnly",
            "-rw-r--r-- 1 ftp ftp 1 Jan 01  2024 a\n-rw-r--r-- 1 ftp ftp 1 Jan 01  2024 b\n",
            {"-rw-r--r-- 1 ftp ftp 1 Jan 01  2024 a", "-rw-r--r-- 1 ftp ftp 1 Jan 01  2024 b"}},
        // How every server sends a name that holds a newline.
        TLineEndCase{"BareLfInName",
                     "-rw-r--r-- 1 ftp ftp 1 Jan 01  2024 two\nlines\r\n-rw-r--r-- 1 ftp ftp 1 Jan "
                     "01  2024 b\r\n",
                     {"-rw-r--r-- 1 ftp ftp 1 Jan 01  2024 two\nlines",
                      "-rw-r--r-- 1 ftp ftp 1 Jan 01  2024 b"}},
        TLineEndCase{"NoEndAfterLastLine",
                     "-rw-r--r-- 1 ftp ftp 1 Jan 01  2024 a\r\nlast",
                     {"-rw-r--r-- 1 ftp ftp 1 Jan 01  2024 a", "last"}},
        TLineEndCase{"Empty", "", {}}),
    [](const auto& instance) { return std::string(instance.param.Name); });

TEST_F(ScriptedServerTest, HugeReplyLineArrivesWholeInPiecesWithinItsCap) {
    const auto server = Start("long-reply-line");
    ASSERT_NE(server, nullptr);
    std::string expected;
    // 10,000 copies of ten digits make a 100,000-byte line.
    for (int i = 0; i < 10'000; ++i) expected += "0123456789";

    TFtpLimits limits;
    // Reply text is cut into pieces of at most 4,096 bytes, so the 100,000-byte line arrives as at
    // least 25 pieces, while the 1 MiB line cap holds it whole.
    limits.ReplyTextWidth = 4'096;
    limits.MaxReplyBytes = std::size_t{1} << 20;
    limits.MaxReplyLineBytes = std::size_t{1} << 20;
    TFtpClient client(limits);
    client.SetLogin(LoginTo(server->Port()));
    // Connected means the 230 line was taken whole and the replies after it stayed in step.
    ASSERT_TRUE(client.Connect());
    // 215 is the reply to SYST, the last command Connect sends, as the recorded commands below
    // show.
    EXPECT_EQ(client.LastReplyCode(), 215);
    const auto& pieces = client.LastReply().Lines;
    EXPECT_GT(pieces.size(), 1u);
    std::string joined;
    for (const auto& piece : pieces) {
        EXPECT_LE(piece.size(), limits.ReplyTextWidth);
        joined += piece;
    }
    EXPECT_EQ(joined.size(), 100'000u);
    EXPECT_TRUE(joined == expected) << "the pieces do not join into the line sent";

    // A line over the cap is not held: the session ends.
    limits.MaxReplyLineBytes = 64 * 1024;
    TFtpClient capped(limits);
    capped.SetLogin(LoginTo(server->Port()));
    EXPECT_FALSE(capped.Connect());
    EXPECT_FALSE(capped.Connected());
}

struct THostileCase {
    const char* Scenario;
    bool Connected;  // whether the login got through, so the listing is tried
    const char* Text;
    // Left at its default, the client's own limits apply, which the first three rows rely on.
    TFtpLimits Limits = {};
};

void PrintTo(const THostileCase& c, std::ostream* out) {
    *out << c.Scenario;
}

class HostileServerTest : public ScriptedServerTest,
                          public ::testing::WithParamInterface<THostileCase> {};

// Whatever the server sends, or however slowly, the session ends by a bound of its own
// and says which one.
TEST_P(HostileServerTest, EndsAtItsBoundWithAReasonOfItsOwn) {
    const THostileCase& c = GetParam();
    const auto server = Start(c.Scenario);
    ASSERT_NE(server, nullptr);
    TFtpClient client(c.Limits);
    client.SetLogin(LoginTo(server->Port()));
    // The baseline must be replaced: the client reports its own bounds with code 0 and a text of
    // its own.
    client.SetLastReplyCode(200);
    // ConnectAndList reports whether the run returned, connected and listed.
    const TSessionRun run = ConnectAndList(client);
    ASSERT_TRUE(run.Returned);
    EXPECT_EQ(run.Connected, c.Connected);
    EXPECT_FALSE(run.Listed);
    EXPECT_EQ(client.LastReplyCode(), 0);
    EXPECT_EQ(client.LastReply().Text(), c.Text);
}

// The read time-out stays at 1 s while the deadline and the listing window are set, so each row
// ends at the one bound made short.
TFtpLimits Quick(int sessionMs, int windowMs) {
    TFtpLimits limits;
    limits.ReadTimeoutMs = 1'000;  // a pause longer than the trickle's, so only the bound ends it
    limits.SessionDeadlineMs = sessionMs;
    limits.ListingRateWindowMs = windowMs;
    return limits;
}

// At default limits an oversized reply, an endless greeting and an endless greeting line all end
// at the 64 KiB reply cap. The seconds in the other texts come from the limits: the 2,000 ms
// deadline, the 1,000 ms read time-out and the 2,000 ms window.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, HostileServerTest,
    ::testing::Values(
        THostileCase{"login-reply-oversized", false, "The server's reply was longer than 64 KiB."},
        THostileCase{"greeting-endless", false, "The server's reply was longer than 64 KiB."},
        THostileCase{"greeting-endless-line", false, "The server's reply was longer than 64 KiB."},
        THostileCase{"greeting-trickle", false,
                     "The server did not get to the listing within 2 seconds.",
                     Quick(2'000, 60'000)},
        THostileCase{"drop-at-list", true, "The server closed the connection."},
        THostileCase{"silent-at-list", true,
                     "The server stopped answering: nothing came for 1 seconds.",
                     Quick(60'000, 60'000)},
        THostileCase{"list-trickle", true,
                     "The listing arrived at less than 4096 bytes in 2 seconds.",
                     Quick(60'000, 2'000)}),
    [](const auto& test) {
        std::string name = test.param.Scenario;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

// The trickle (20 bytes a second, each byte within every read time-out) fails within two
// minutes at the default floor.
TEST_F(ScriptedServerTest, ATrickledListingFailsAtTheDefaultFloor) {
    // At 20 bytes a second, a 60 s window brings about 1,200 bytes, under 4,096, so the first
    // window already fails the listing, well inside the 2-minute bound.
    const auto server = Start("list-trickle");
    ASSERT_NE(server, nullptr);
    TFtpClient client;
    client.SetLogin(LoginTo(server->Port()));
    bool listed = true;
    EXPECT_TRUE(ReturnsWithin(client, std::chrono::minutes(2), [&] {
        TTextLines lines;
        // The && skips List when Connect fails.
        listed = client.Connect() && client.List("-la", lines);
    }));
    EXPECT_FALSE(listed);
    EXPECT_EQ(client.LastReply().Text(),
              "The listing arrived at less than 4096 bytes in 60 seconds.");
}

TEST_F(ScriptedServerTest, LineBreaksInLoginOrDirectoryAreNeverSent) {
    const fs::path record = Dir.Path() / "commands.txt";
    // The scenario writes each command it receives into the record file.
    const auto server = Start("login-injection-probe", "", record.string());
    ASSERT_NE(server, nullptr);
    const struct {
        const char* User;
        const char* Password;
    } logins[] = {{"tester\r\nDELE readme.txt", "secret"},
                  {"tester", "secret\r\nDELE readme.txt"},
                  {"tester\nDELE readme.txt", "secret"},
                  {"tester", "secret\rDELE readme.txt"}};
    // Each login holds CR, LF or both in the user or the password, and Connect must fail for every
    // one.
    for (const auto& login : logins) {
        TFtpClient client;
        client.SetLogin(LoginTo(server->Port(), login.User, login.Password));
        EXPECT_FALSE(client.Connect()) << login.User << " / " << login.Password;
        EXPECT_FALSE(client.Connected());
    }

    TFtpClient client;
    client.SetLogin(LoginTo(server->Port(), "tester", "secret"));
    ASSERT_TRUE(client.Connect());
    // A directory with a line break is refused without dropping the session.
    EXPECT_FALSE(client.ChangeDir("pub\r\nDELE readme.txt"));
    EXPECT_FALSE(client.ChangeDir("pub\nDELE readme.txt"));
    EXPECT_TRUE(client.Connected());
    // Nothing of the refused ones was sent, so the next reply still belongs to its command.
    EXPECT_TRUE(client.ChangeDir("pub"));
    client.Disconnect();

    // QUIT's reply has been read, so the server recorded everything before it.
    const std::vector<std::string> expected = {"USER tester", "PASS secret", "TYPE A",
                                               "SYST",        "CWD pub",     "QUIT"};
    EXPECT_EQ(ReadLines(record), expected);
}

TEST_F(ScriptedServerTest, AbortCutsABlockedListingShort) {
    const fs::path record = Dir.Path() / "commands.txt";
    const auto server = Start("list-never-ends", "", record.string());
    ASSERT_NE(server, nullptr);
    TFtpLimits limits;
    limits.ReadTimeoutMs = 60'000;  // far beyond the bound: only Abort can end the wait
    TFtpClient client(limits);
    client.SetLogin(LoginTo(server->Port()));
    ASSERT_TRUE(client.Connect());

    bool listed = true;
    // List runs on another thread so this one can call Abort while it blocks.
    auto listing = std::async(std::launch::async, [&] {
        TTextLines lines;
        listed = client.List("-la", lines);
    });
    // Once the record shows LIST, the listing is waiting on data that never ends.
    EXPECT_TRUE(Recorded(record, "LIST -la"));
    client.Abort();
    // kBound is how long List may take to return after Abort.
    EXPECT_TRUE(listing.wait_for(kBound) == std::future_status::ready)
        << "List blocked after Abort";
    // Waiting makes sure the thread has written listed before it is read.
    listing.wait();
    EXPECT_FALSE(listed);
    // Abort also sends ABOR on the control connection.
    EXPECT_TRUE(Recorded(record, "ABOR"));
}

TEST(FtpClientConnectTest, ClosedPortLeavesTheCallersReplyCode) {
    // Nothing listens on this port, so Connect gets no reply and the caller's 200 stays the last
    // code.
    const int port = FreePort();
    ASSERT_GT(port, 0);
    TFtpClient client;
    client.SetLogin(LoginTo(port));
    client.SetLastReplyCode(200);
    EXPECT_FALSE(client.Connect());
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(client.LastReplyCode(), 200);
}

}  // namespace
}  // namespace orlith::test
