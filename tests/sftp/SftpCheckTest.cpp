/*
 * End-to-end checks of SFTP connections. Each test starts a test SSH server, adds a connection
 * named site with the command-line tool in a temporary home, and runs check through CtlProcess.
 * Check prints one status line of tab-separated fields: the status text, then the added, modified
 * and deleted counts. Add and AddLoggingIn build the add command from the login options, the
 * trusted host key fingerprint and an optional password sent on standard input, then stop
 * directory and link items from being filtered out. The tests cover change reporting, links and
 * odd names, recursion, unreadable directories, the depth bound, host key trust, and logging in by
 * key file, password, agent or encrypted key.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <filesystem>

#include "cli/CliCommands.h"
#include "cli/CliHarness.h"
#include "scan/SftpClient.h"
#include "sftp/TestSshServer.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

using namespace test;
namespace fs = std::filesystem;

// Checks of SFTP connections against a real sshd, through orlithctl as a user runs them.
class SftpCheckTest : public ::testing::Test {
protected:
    void SetUp() override { StartServer(TSshAccounts::RunningUser); }

    void StartServer(TSshAccounts accounts) {
        std::string error;
        Server = TTestSshServer::Start(error, accounts);
        ASSERT_NE(Server, nullptr) << error;
        // known_hosts is written into this folder by TrustInKnownHosts.
        fs::create_directories(Home.Root() / ".ssh");
    }

    void TrustInKnownHosts(const std::string& line) {
        WriteFile(Home.Root() / ".ssh" / "known_hosts", line + "\n");
    }

    // A connection over the user key, trusting the server's key by its fingerprint unless
    // that is empty; every item is reported.
    void Add(const std::vector<std::string>& extra = {}, const std::string& fingerprint = "*") {
        // The server's user key logs in; extra options such as --recursive or --initial-add follow
        // it.
        std::vector<std::string> login = {"--user", CurrentUserName(), "--key",
                                          Server->UserKey().PrivateKey.string()};
        login.insert(login.end(), extra.begin(), extra.end());
        AddLoggingIn(login, "", fingerprint);
    }

    // The same logging in as login says; password goes to --password-stdin.
    void AddLoggingIn(std::vector<std::string> login, const std::string& password = "",
                      const std::string& fingerprint = "*") {
        std::vector<std::string> args = {"add",  "site",  Server->HostPort(),  "--protocol",
                                         "sftp", "--dir", Tree.Path().string()};
        args.insert(args.end(), login.begin(), login.end());
        const std::string trusted =
            fingerprint == "*" ? Server->HostKey().Fingerprint : fingerprint;
        if (!trusted.empty()) args.insert(args.end(), {"--ssh-fingerprint", trusted});
        if (!password.empty()) args.emplace_back("--password-stdin");
        // The password reaches the tool on standard input with a newline, and only when one is
        // given.
        const TRun added = Ctl(args, password.empty() ? "" : password + "\n");
        ASSERT_EQ(added.Exit, kExitOk) << added.Err;
        // Directories and links count as events too, so that every kind of line is seen.
        ASSERT_EQ(Ctl({"set", "site", "FilterDirItems=0", "FilterLinkItems=0"}).Exit, kExitOk);
    }

    TRun Check() { return CtlProcess(Home, {"check", "site"}); }

    // The same second for a file's modification time, whatever the clock says.
    static void Touch(const fs::path& path, time_t seconds) {
        // Access and modification times are both set to the whole second; lutimes changes a link
        // itself rather than its target.
        const timeval times[2] = {{seconds, 0}, {seconds, 0}};
        ::lutimes(path.c_str(), times);
    }

    TTempHome Home;
    TTempDir Tree;
    std::unique_ptr<TTestSshServer> Server;
};

TEST_F(SftpCheckTest, ReportsAddedModifiedAndDeletedAcrossChecks) {
    ORLITH_REQUIRE_SSH_SERVER();
    WriteFile(Tree.Path() / "kept.txt", "same");
    WriteFile(Tree.Path() / "changed.txt", "before");
    WriteFile(Tree.Path() / "gone.txt", "x");
    // An old time is set here, so the later change can differ by one second without changing the
    // size.
    Touch(Tree.Path() / "changed.txt", 1'600'000'000);
    Add({"--recursive"});
    const TRun first = Check();
    ASSERT_EQ(first.Exit, kExitOk) << first.Out << first.Err << Server->Output();
    // Without --initial-add the first check only stores the snapshot and reports no items.
    EXPECT_EQ(first.Out, "OK.\t0\t0\t0\n");

    fs::remove(Tree.Path() / "gone.txt");
    fs::create_directory(Tree.Path() / "new");
    WriteFile(Tree.Path() / "new" / "inside.txt", "y");
    // The size stays; only the second differs, which no Unix listing would show.
    WriteFile(Tree.Path() / "changed.txt", "after!");
    Touch(Tree.Path() / "changed.txt", 1'600'000'001);
    const TRun second = Check();
    // Two added (the directory new and new/inside.txt), one modified (changed.txt: "before" and
    // "after!" are both six bytes, one second later), one deleted (gone.txt).
    EXPECT_EQ(second.Out, "OK.\t2\t1\t1\n") << second.Err;
    const TRun third = Check();
    EXPECT_EQ(third.Out, "OK.\t0\t0\t0\n") << third.Err;
}

TEST_F(SftpCheckTest, LinksDeepTreesAndAnyByteInANameRoundTrip) {
    ORLITH_REQUIRE_SSH_SERVER();
    fs::path deep = Tree.Path();
    // Twenty nested directories d0 to d19.
    for (int level = 0; level < 20; ++level) deep /= "d" + std::to_string(level);
    fs::create_directories(deep);
    WriteFile(deep / "bottom.txt", "z");
    // A name holding an LF and byte 0x01, which must survive listing, storing and reporting.
    WriteFile(Tree.Path() / std::string("line\nbreak\x01.txt"), "n");
    fs::create_symlink("d0/d1", Tree.Path() / "link");
    fs::create_symlink("nowhere", Tree.Path() / "dangling");
    Add({"--recursive", "--initial-add"});
    const TRun first = Check();
    // 20 directories, the file at the bottom, the odd name and the two links.
    EXPECT_EQ(first.Out, "OK.\t24\t0\t0\n") << first.Err << Server->Output();
    const TRun events = Ctl({"events", "site", "--json"});
    EXPECT_TRUE(Holds(events.Out, "line\\nbreak\\u0001.txt")) << events.Out;
    EXPECT_TRUE(Holds(events.Out, "link -> d0/d1")) << events.Out;
    // The link is not followed: the tree below it is listed once, under its own name.
    EXPECT_FALSE(Holds(events.Out, "link/")) << events.Out;
    EXPECT_EQ(Check().Out, "OK.\t0\t0\t0\n");

    fs::remove(Tree.Path() / "link");
    fs::create_symlink("d0", Tree.Path() / "link");
    // The link's target is part of its key, so "link -> d0/d1" becoming "link -> d0" counts as one
    // added and one deleted, not as modified.
    EXPECT_EQ(Check().Out, "OK.\t1\t0\t1\n");
}

TEST_F(SftpCheckTest, OnlyTheOneDirectoryWithoutRecursion) {
    ORLITH_REQUIRE_SSH_SERVER();
    fs::create_directory(Tree.Path() / "sub");
    WriteFile(Tree.Path() / "sub" / "below.txt", "b");
    WriteFile(Tree.Path() / "top.txt", "t");
    Add({"--initial-add"});
    // Only top.txt and sub count; below.txt is not listed without --recursive.
    EXPECT_EQ(Check().Out, "OK.\t2\t0\t0\n");
}

TEST_F(SftpCheckTest, UnreadableDirectories) {
    ORLITH_REQUIRE_SSH_SERVER();
    if (::geteuid() != 0) GTEST_SKIP() << "the SFTP server drops to nobody only under root";
    fs::create_directory(Tree.Path() / "closed");
    WriteFile(Tree.Path() / "closed" / "secret.txt", "s");
    WriteFile(Tree.Path() / "open.txt", "o");
    Add({"--recursive"});
    ASSERT_EQ(Check().Exit, kExitOk);

    // What a closed subdirectory held is kept, not reported gone.
    fs::permissions(Tree.Path() / "closed", fs::perms::none);
    const TRun partial = Check();
    EXPECT_EQ(partial.Out,
              "OK. 1 directory could not be read; what it held was kept from the last "
              "check.\t0\t0\t0\n")
        << partial.Err;

    // The top directory keeps access only for its owner, so the server's unprivileged user cannot
    // list it at all, and the check is refused.
    fs::permissions(Tree.Path(), fs::perms::owner_all);
    const TRun closed = Check();
    EXPECT_EQ(closed.Exit, kExitRefused);
    EXPECT_TRUE(Holds(closed.Out, "cannot be read: permission denied.")) << closed.Out;
    fs::permissions(Tree.Path(), fs::perms::all);
    fs::permissions(Tree.Path() / "closed", fs::perms::all);
    // The status reports recovery from the error, and the counts stay 0 because what closed held
    // was kept from before.
    EXPECT_EQ(Check().Out, "No longer in error.\t0\t0\t0\n");
}

TEST_F(SftpCheckTest, TooDeepATreeFailsAndKeepsTheSnapshot) {
    ORLITH_REQUIRE_SSH_SERVER();
    WriteFile(Tree.Path() / "top.txt", "t");
    Add({"--recursive"});
    ASSERT_EQ(Check().Exit, kExitOk);
    fs::path deep = Tree.Path();
    // Sixty-five nested directories, one more than the depth of 64 the status names.
    for (int level = 0; level < 65; ++level) deep /= "d";
    fs::create_directories(deep);
    fs::remove(Tree.Path() / "top.txt");
    const TRun tooDeep = Check();
    EXPECT_EQ(tooDeep.Exit, kExitRefused);
    EXPECT_TRUE(Holds(tooDeep.Out, "more than 64 directories deep")) << tooDeep.Out;
    fs::remove_all(Tree.Path() / "d");
    // The stored snapshot still holds the file, so its deletion is reported now.
    EXPECT_EQ(Check().Out, "No longer in error.\t0\t0\t1\n");
}

// Which host keys a check trusts: known_hosts (plain or hashed) or the connection's
// fingerprint; anything else is refused with the key's type and fingerprint.
TEST_F(SftpCheckTest, HostKeysAreVerified) {
    ORLITH_REQUIRE_SSH_SERVER();
    WriteFile(Tree.Path() / "file.txt", "f");
    const TSshKeyPair other = MakeSshKeyPair(Home.Root(), "other_key");
    ASSERT_FALSE(other.Fingerprint.empty());
    const std::string known = Server->KnownHostsLine();
    // Pairs the server's address with another key, as known_hosts would look after a host key
    // change.
    const std::string changed =
        "[127.0.0.1]:" + std::to_string(Server->Port()) + " " + other.PublicLine;
    const std::string& fingerprint = Server->HostKey().Fingerprint;
    struct TCase {
        const char* Name;
        std::string KnownHosts;
        bool Hashed;
        std::string Trusted;
        const char* Expected;  // a part of the status text
    };
    // A fingerprint set on the connection trusts the key even when known_hosts holds another.
    // Without one, an unknown key reads "is not trusted" and a differing known_hosts entry reads
    // "has CHANGED", whether that file is plain or hashed.
    const TCase cases[] = {
        {"known", known, false, "", "OK."},
        {"hashed", known, true, "", "OK."},
        {"fingerprint", "", false, fingerprint, "OK."},
        {"fingerprint beats a changed key", changed, false, fingerprint, "OK."},
        {"unknown", "", false, "", "is not trusted"},
        {"other fingerprint", "", false, other.Fingerprint, "is not trusted"},
        {"changed", changed, false, "", "has CHANGED"},
        {"changed and hashed", changed, true, "", "has CHANGED"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TrustInKnownHosts(c.KnownHosts);
        if (c.Hashed) {
            // ssh-keygen -H replaces each host name with a hash; the next assertion makes sure the
            // address no longer appears in plain text.
            ASSERT_EQ(
                std::system(("ssh-keygen -q -H -f '" +
                             (Home.Root() / ".ssh" / "known_hosts").string() + "' >/dev/null 2>&1")
                                .c_str()),
                0);
            ASSERT_FALSE(Holds(ReadFile(Home.Root() / ".ssh" / "known_hosts"), "127.0.0.1"));
        }
        Add({}, c.Trusted);
        const TRun run = Check();
        EXPECT_TRUE(Holds(run.Out, c.Expected)) << run.Out << run.Err;
        if (std::string(c.Expected) != "OK.") {
            EXPECT_EQ(run.Exit, kExitRefused);
            // A refusal names the key type and the server's real fingerprint, and gives the
            // SSHFingerprint= setting that would trust it.
            EXPECT_TRUE(Holds(run.Out, "ED25519 host key " + fingerprint)) << run.Out;
            EXPECT_TRUE(Holds(run.Out, "SSHFingerprint=" + fingerprint)) << run.Out;
        }
        // The window offers the refused key for trust, and nothing after a pass.
        EXPECT_EQ(RefusedHostKeyFingerprint(run.Out),
                  std::string(c.Expected) == "OK." ? std::string() : fingerprint);
        // Removing the connection lets the next case add "site" again.
        ASSERT_EQ(Ctl({"remove", "site"}).Exit, kExitOk);
    }
}

TEST_F(SftpCheckTest, LoginAndConnectionFailuresHaveTheirClasses) {
    ORLITH_REQUIRE_SSH_SERVER();
    const TSshKeyPair stranger = MakeSshKeyPair(Home.Root(), "stranger_key");
    Add({});
    // The stranger's key is not authorized on the server, so the login is refused.
    ASSERT_EQ(Ctl({"set", "site", "SSHKeyFile=" + stranger.PrivateKey.string()}).Exit, kExitOk);
    const TRun refused = Check();
    EXPECT_EQ(refused.Exit, kExitRefused);
    EXPECT_TRUE(Holds(refused.Out, "refused the login of " + CurrentUserName())) << refused.Out;

    // A key file that does not exist fails with its own message, not as a refused login.
    ASSERT_EQ(Ctl({"set", "site", "SSHKeyFile=" + (Home.Root() / "missing").string()}).Exit,
              kExitOk);
    EXPECT_TRUE(Holds(Check().Out, "cannot be read as a private key"));

    // Nothing listens on a free port; adding the connection succeeds because add does not contact
    // the server.
    const TRun none = Ctl({"add", "nobody home", "127.0.0.1:" + std::to_string(FreePort()),
                           "--protocol", "sftp", "--user", "u", "--key", "k"});
    ASSERT_EQ(none.Exit, kExitOk) << none.Err;
    const TRun unanswered = CtlProcess(Home, {"check", "nobody home", "--json"});
    EXPECT_TRUE(Holds(unanswered.Out, "No answer from the SFTP server")) << unanswered.Out;
    // errorCode 1 is the unanswered server here; a refused login is errorCode 2 in the
    // wrong-password test.
    EXPECT_TRUE(Holds(unanswered.Out, "\"errorCode\": 1")) << unanswered.Out;
}

// An account with a password exists only in the sshd's own mount namespace.
class SftpPasswordLoginTest : public SftpCheckTest {
protected:
    // This replaces the base SetUp, so only the server with the password account is started.
    void SetUp() override {
        ORLITH_REQUIRE_SSH_PASSWORD_USER();
        StartServer(TSshAccounts::PasswordUser);
    }
};

TEST_F(SftpPasswordLoginTest, APasswordLogsInAndChangesAreReported) {
    WriteFile(Tree.Path() / "first.txt", "1");
    AddLoggingIn({"--user", TTestSshServer::kPasswordUser}, TTestSshServer::kPassword);
    const TRun first = Check();
    ASSERT_EQ(first.Out, "OK.\t0\t0\t0\n") << first.Err << Server->Output();
    WriteFile(Tree.Path() / "second.txt", "2");
    fs::remove(Tree.Path() / "first.txt");
    EXPECT_EQ(Check().Out, "OK.\t1\t0\t1\n");
}

TEST_F(SftpPasswordLoginTest, AWrongPasswordIsARefusedLogin) {
    AddLoggingIn({"--user", TTestSshServer::kPasswordUser}, "not the password");
    const TRun refused = CtlProcess(Home, {"check", "site", "--json"});
    // A wrong password is a refused login with the same exit code as a refused key.
    EXPECT_EQ(refused.Exit, kExitRefused);
    EXPECT_TRUE(Holds(refused.Out, "\"errorCode\": 2")) << refused.Out;
    EXPECT_TRUE(Holds(refused.Out, "The SFTP server at " + Server->HostPort() +
                                       " refused the login of " + TTestSshServer::kPasswordUser))
        << refused.Out;
}

// Were the password offered to the server beside the key, the account would let it in.
TEST_F(SftpPasswordLoginTest, AKeysPassphraseIsNeverOfferedAsThePassword) {
    // The key's passphrase differs from the account's password.
    const TSshKeyPair locked = MakeSshKeyPair(Home.Root(), "locked_key", "key passphrase");
    ASSERT_FALSE(locked.Fingerprint.empty());
    // The connection's password is the account's real password, so only offering it as a login
    // password could let the check in.
    AddLoggingIn({"--user", TTestSshServer::kPasswordUser}, TTestSshServer::kPassword);
    ASSERT_EQ(Ctl({"set", "site", "SSHKeyFile=" + locked.PrivateKey.string()}).Exit, kExitOk);
    const TRun refused = Check();
    EXPECT_EQ(refused.Exit, kExitRefused);
    EXPECT_TRUE(Holds(refused.Out, "could not be opened with the connection's password"))
        << refused.Out;
}

TEST_F(SftpCheckTest, TheAgentsKeysLogIn) {
    ORLITH_REQUIRE_SSH_SERVER();
    std::string error;
    const std::unique_ptr<TTestSshAgent> agent = TTestSshAgent::Start(error);
    ASSERT_NE(agent, nullptr) << error;
    AddLoggingIn({"--user", CurrentUserName()});
    // SSH_AUTH_SOCK points at the test agent only within this lambda, so each Check sees the
    // agent.
    const auto checkWithAgent = [&] {
        const TEnvironmentVariable socket("SSH_AUTH_SOCK", agent->Socket());
        return Check();
    };
    // With no key file and an empty agent, the login is refused.
    const TRun empty = checkWithAgent();
    EXPECT_EQ(empty.Exit, kExitRefused);
    EXPECT_TRUE(Holds(empty.Out, "refused the login of " + CurrentUserName())) << empty.Out;

    ASSERT_TRUE(agent->Add(Server->UserKey(), error)) << error;
    const TRun loaded = checkWithAgent();
    // The earlier check failed, so a passing check reports recovery from the error.
    EXPECT_EQ(loaded.Out, "No longer in error.\t0\t0\t0\n") << loaded.Err << Server->Output();
}

// An encrypted key file is opened with the connection's password, which the server never
// sees as a password.
TEST_F(SftpCheckTest, TheConnectionsPasswordOpensAnEncryptedKey) {
    ORLITH_REQUIRE_SSH_SERVER();
    const TSshKeyPair locked = MakeSshKeyPair(Home.Root(), "locked_key", "key passphrase");
    ASSERT_FALSE(locked.Fingerprint.empty());
    // The server accepts the encrypted key, so only opening it decides each case.
    Server->Authorize(locked);
    struct TCase {
        const char* Name;
        std::string KeyFile;
        std::string Password;
        std::string Expected;  // a part of the status text
    };
    const std::string lockedFile = locked.PrivateKey.string();
    const TCase cases[] = {
        {"its passphrase", lockedFile, "key passphrase", "OK."},
        {"a plain key ignores the password", Server->UserKey().PrivateKey.string(),
         "key passphrase", "OK."},
        {"another password", lockedFile, "other words",
         "The key file " + lockedFile +
             " could not be opened with the connection's password as its passphrase."},
        {"no password", lockedFile, "", "cannot be read as a private key without a passphrase"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        AddLoggingIn({"--user", CurrentUserName()}, c.Password);
        ASSERT_EQ(Ctl({"set", "site", "SSHKeyFile=" + c.KeyFile}).Exit, kExitOk);
        const TRun run = Check();
        EXPECT_TRUE(Holds(run.Out, c.Expected)) << run.Out << run.Err;
        // Exit code follows the case: success only where the status is OK.
        EXPECT_EQ(run.Exit, c.Expected == "OK." ? kExitOk : kExitRefused);
        ASSERT_EQ(Ctl({"remove", "site"}).Exit, kExitOk);
    }
}

}  // namespace
}  // namespace orlith
