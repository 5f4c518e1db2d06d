/*
 * Runs the SFTP client and tree walk against a scripted Python server, starting one server per
 * scenario, and checks how each run ends. The fixture makes a host key in a temporary folder,
 * starts the server with it, logs a client in with short limits and enters the root. Each test
 * then walks the tree, waits out a stall or is refused at login. The tests skip, or fail under CI,
 * when paramiko is missing.
 */
#include <gtest/gtest.h>

#include "core/DateTime.h"
#include "scan/ListingParser.h"
#include "scan/SftpClient.h"
#include "scan/SftpWalk.h"
#include "sftp/TestSshServer.h"

namespace orlith {
namespace {

using namespace test;

// The SFTP client and walk against a scripted server doing what a real one never does:
// each ends in its own way, within the bounds, and never hangs.
class SftpHostileServerTest : public ::testing::Test {
protected:
    // The 1,000 ms read time-out keeps the stall case short, and it is what the failure text shows
    // as "1 seconds".
    static TFtpLimits ShortLimits() {
        TFtpLimits limits;
        limits.ConnectTimeoutMs = 5'000;
        limits.ReadTimeoutMs = 1'000;
        limits.SessionDeadlineMs = 10'000;
        return limits;
    }

    // A client logged in to the scenario's server and in its root, or nullptr.
    std::unique_ptr<TSftpClient> LoggedIn(const std::string& scenario,
                                          const std::string& password = "secret",
                                          bool trusted = true) {
        std::string error;
        // Assigning to the unique_ptr destroys the previous server, so each fixture runs one
        // scripted server at a time.
        Server = TScriptedSftpServer::Start(scenario, HostKey.PrivateKey, error);
        EXPECT_NE(Server, nullptr) << error;
        if (!Server) return nullptr;
        auto client = std::make_unique<TSftpClient>(ShortLimits());
        // An untrusted login passes an empty fingerprint, so the client has only the known_hosts
        // path in the temporary folder to check the key against.
        client->SetLogin({"127.0.0.1", Server->Port(), "tester", "", password,
                          trusted ? HostKey.Fingerprint : "",
                          (Dir.Path() / "known_hosts").string()});
        // Entered and Root are set only when Connect succeeds; after a failed login the caller
        // reads the client's Failure instead.
        if (client->Connect()) Entered = client->EnterDirectory("/", Root);
        return client;
    }

    TTempDir Dir;
    // Dir is declared above this member and members are initialised in that order, so the folder
    // exists before the key is made in it.
    TSshKeyPair HostKey = MakeSshKeyPair(Dir.Path(), "host_key");
    std::unique_ptr<TScriptedSftpServer> Server;
    std::string Root;
    bool Entered = false;
};

std::string Line(const std::string& kindAndPath, const std::string& size, TDateTime date) {
    return kindAndPath + kSizeSeparator + size + kDateSeparator + FormatSnapshotDate(date, '.');
}

TEST_F(SftpHostileServerTest, EachMisbehaviourEndsTheWalkItsOwnWay) {
    ORLITH_REQUIRE_SCRIPTED_SFTP_SERVER();
    ASSERT_FALSE(HostKey.Fingerprint.empty());
    const TDateTime stamp = EncodeDateTime({2020, 9, 13, 12, 26, 40, 0});
    const struct {
        const char* Scenario;
        TWalkEnd End;
        std::vector<std::string> Lines;  // when listed, sorted
    } cases[] = {
        {"tree",
         TWalkEnd::Listed,
         {Line("dd", "0", stamp), Line("wd/g", "1", stamp), Line("wf", "3", stamp)}},
        // Nothing the server leaves out may become a date or size of its own making.
        {"wrong-attributes",
         TWalkEnd::Listed,
         {Line("wbare", "0", EncodeDateTime({1970, 1, 1, 0, 0, 0, 0})),
          Line("whuge", "9223372036854775807", stamp)}},
        {"cut", TWalkEnd::Failed, {}},
        {"endless", TWalkEnd::TooLarge, {}},
        {"loop", TWalkEnd::TooDeep, {}},
        {"huge-name", TWalkEnd::PathTooLong, {}},
    };
    // Depth 8 and 1 << 20 = 1,048,576 bytes are the bounds that the loop and endless scenarios
    // must reach instead of running on.
    TWalkLimits limits;
    limits.MaxDepth = 8;
    limits.MaxBytes = 1 << 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Scenario);
        const auto client = LoggedIn(c.Scenario);
        ASSERT_TRUE(client && Entered) << (client ? client->FailureText() : "");
        TTextLines lines;
        std::vector<std::string> unread;
        // On a mismatch the server's output is printed to show what the script did.
        EXPECT_EQ(WalkSftpTree(*client, Root, true, limits, lines, unread), c.End)
            << Server->Output();
        // No scenario may leave folders unread; each misbehaviour must end the walk with its own
        // TWalkEnd.
        EXPECT_TRUE(unread.empty());
        if (c.End != TWalkEnd::Listed) continue;
        // Sorting makes the comparison independent of the order in which the server lists its
        // entries.
        lines.SortOrdinal();
        std::vector<std::string> listed;
        for (std::size_t i = 0; i < lines.Count(); ++i) listed.emplace_back(lines[i]);
        EXPECT_EQ(listed, c.Lines);
    }
}

TEST_F(SftpHostileServerTest, AStalledRequestIsCutAtTheReadTimeOut) {
    ORLITH_REQUIRE_SCRIPTED_SFTP_SERVER();
    const auto client = LoggedIn("stall");
    ASSERT_TRUE(client && client->Connected());
    EXPECT_FALSE(Entered);
    EXPECT_EQ(client->Failure(), TSftpFailure::ListFailed);
    // The seconds come from ShortLimits: ReadTimeoutMs 1,000 / 1,000 = 1.
    EXPECT_EQ(client->FailureText(),
              "The SFTP server at 127.0.0.1:" + std::to_string(Server->Port()) +
                  " did not answer within 1 seconds.");
}

TEST_F(SftpHostileServerTest, PasswordLoginAndItsRefusals) {
    ORLITH_REQUIRE_SCRIPTED_SFTP_SERVER();
    const struct {
        const char* Name;
        std::string Password;
        bool Trusted;
        TSftpFailure Failure;
        std::string Said;
    } cases[] = {
        {"right password", "secret", true, TSftpFailure::None, ""},
        {"wrong password", "guess", true, TSftpFailure::LoginRefused,
         "refused the login of tester"},
        {"untrusted key", "secret", false, TSftpFailure::LoginRefused,
         "host key " + HostKey.Fingerprint + " is not trusted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto client = LoggedIn("tree", c.Password, c.Trusted);
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(client->Failure(), c.Failure);
        EXPECT_EQ(client->Connected(), c.Failure == TSftpFailure::None);
        // For the right password Said is empty, and finding an empty string returns 0, so only the
        // Failure and Connected checks test that case.
        EXPECT_NE(client->FailureText().find(c.Said), std::string::npos) << client->FailureText();
    }
}

}  // namespace
}  // namespace orlith
