/*
 * Checks how orlithctl takes and reports a connection's protocol and SSH settings through add,
 * set, show, list, import and export-connections, with every connection that names no protocol
 * staying FTP. Each test runs the real command line through Ctl against a throwaway home
 * (TTempHome), then reads the stored connections back with TStoreEngine or compares the printed
 * output. Refused commands are also checked against a StoreDump taken before them, so a refusal
 * that still wrote something is caught.
 */
#include <gtest/gtest.h>

#include "cli/CliCommands.h"
#include "cli/CliHarness.h"
#include "support/ImportLines.h"

namespace orlith {
namespace {

using namespace test;

// The form the store keeps for a trusted SSH host key; tests compare stored, listed and shown
// values against this exact text.
constexpr const char* kFingerprint = "SHA256:uNiVztksCsDhcc0u9e8BujQXVUpKZIDTMczCvj3tD2s";

// The protocol and the SSH settings as add, set, show, list and the connection lines take
// and give them; every connection without them is FTP as before.
class OrlithctlProtocolTest : public ::testing::Test {
protected:
    TTempHome Home;
    // A temporary folder under the test home's tmp directory, kept for the lifetime of each test.
    TTemporaryFolder Temporary{Home.Root() / "tmp"};
};

TEST_F(OrlithctlProtocolTest, AddTakesSftpAndEveryViewShowsIt) {
    ASSERT_EQ(Ctl({"add", "plain", "ftp.example.org", "--anonymous"}).Exit, kExitOk);
    // kFingerprint + 7 skips the seven characters "SHA256:", so the key is passed with a
    // lower-case "sha256:" prefix; the store is still expected to hold kFingerprint unchanged.
    const TRun added =
        Ctl({"add", "secure", "sftp.example.org:2222", "--protocol", "SFTP", "--user", "u", "--key",
             "/keys/id", "--ssh-fingerprint", std::string("sha256:") + (kFingerprint + 7)});
    ASSERT_EQ(added.Exit, kExitOk) << added.Err;
    const TStoreEngine store(Home);
    const TDb& secure = store.Named("secure");
    EXPECT_EQ(secure.Protocol, prSftp);
    EXPECT_EQ(secure.SSHKeyFile, "/keys/id");
    EXPECT_EQ(secure.SSHFingerprint, kFingerprint);
    EXPECT_EQ(store.Named("plain").Protocol, prFtp);

    // The list keeps its columns; an SFTP host says so in its own.
    const Rows rows = Split(Ctl({"list"}).Out);
    // One row per connection, in the order they were added: plain first, then secure.
    ASSERT_EQ(rows.size(), 2u);
    // Both rows have the same number of columns, so SFTP adds no column to the plain list.
    EXPECT_EQ(rows[0].size(), rows[1].size());
    EXPECT_EQ(rows[0][2], "ftp.example.org");
    EXPECT_EQ(rows[1][2], "sftp://sftp.example.org:2222");
    const std::string json = Ctl({"list", "--json"}).Out;
    EXPECT_TRUE(Holds(json, "\"protocol\": \"sftp\"")) << json;
    EXPECT_TRUE(Holds(json, "\"sshFingerprint\": \"" + std::string(kFingerprint) + "\""));
    const std::string shown = Ctl({"show", "secure"}).Out;
    EXPECT_TRUE(Holds(shown, "Protocol=sftp\nSSHKeyFile=/keys/id\nSSHFingerprint=" +
                                 std::string(kFingerprint) + "\n"))
        << shown;
    // An FTP connection still prints the three lines, with empty SSH values.
    EXPECT_TRUE(Holds(Ctl({"show", "plain"}).Out, "Protocol=ftp\nSSHKeyFile=\nSSHFingerprint=\n"));
}

TEST_F(OrlithctlProtocolTest, MixedOrWrongOptionsAreRefusedAndStoreNothing) {
    ASSERT_EQ(Ctl({"add", "plain", "ftp.example.org", "--anonymous"}).Exit, kExitOk);
    const std::vector<std::string> sftp = {"add", "s", "h", "--protocol", "sftp", "--user", "u"};
    // Builds a full argument list by putting the base SFTP add command in front of the extra
    // options.
    const auto with = [&sftp](std::vector<std::string> extra) {
        extra.insert(extra.begin(), sftp.begin(), sftp.end());
        return extra;
    };
    // Each case gives the arguments, the expected exit code and a piece of standard error. Options
    // that do not fit together exit with kExitUsage; values that fail their check exit with
    // kExitRefused.
    const std::tuple<std::vector<std::string>, int, const char*> cases[] = {
        {{"add", "s", "h", "--protocol", "ssh", "--user", "u"},
         kExitUsage,
         "--protocol takes ftp or sftp"},
        {{"add", "s", "h", "--user", "u", "--key", "/k"},
         kExitUsage,
         "--key and --ssh-fingerprint go with --protocol sftp"},
        {with({"--tls", "explicit"}), kExitUsage, "goes with neither --tls nor --anonymous"},
        {{"add", "s", "h", "--protocol", "sftp", "--anonymous"},
         kExitUsage,
         "goes with neither --tls nor --anonymous"},
        {with({"--ssh-fingerprint", "SHA256:short"}), kExitRefused,
         "Trusted host key is not a SHA-256 fingerprint."},
        {with({"--key", "/k\n"}), kExitRefused, "may not contain control characters"},
    };
    for (const auto& [args, exit, said] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const auto before = StoreDump(Home);
        const TRun run = Ctl(args);
        EXPECT_EQ(run.Exit, exit);
        EXPECT_TRUE(Holds(run.Err, said)) << run.Err;
        // The dump taken before the run must match afterwards, so no refused add stored anything.
        EXPECT_EQ(StoreDump(Home), before);
    }
}

// The password of a connection with a key file is the key's passphrase.
TEST_F(OrlithctlProtocolTest, AddTakesAKeyFileWithItsPassphrase) {
    // The passphrase arrives on standard input, and its trailing newline is not stored ("key
    // pass").
    const TRun added = Ctl({"add", "locked", "h", "--protocol", "sftp", "--user", "u", "--key",
                            "/keys/id", "--password-stdin"},
                           "key pass\n");
    ASSERT_EQ(added.Exit, kExitOk) << added.Err;
    const TStoreEngine store(Home);
    EXPECT_EQ(store.Named("locked").SSHKeyFile, "/keys/id");
    EXPECT_EQ(store.Named("locked").FTPPassword, "key pass");
}

TEST_F(OrlithctlProtocolTest, SetChangesTheProtocolAndRefusesUnknownOnes) {
    // Added without --anonymous, so the connection starts out as plain FTP with a user.
    ASSERT_EQ(Ctl({"add", "site", "h", "--user", "u"}).Exit, kExitOk);
    ASSERT_EQ(
        Ctl({"set", "site", "Protocol=sftp", "SSHFingerprint=" + std::string(kFingerprint)}).Exit,
        kExitOk);
    EXPECT_EQ(TStoreEngine(Home).Named("site").Protocol, prSftp);
    // Wrong values given to set are refused with kExitRefused, not treated as usage errors.
    for (const auto& [field, said] :
         {std::pair<std::string, std::string>{"Protocol=scp", "Protocol takes ftp or sftp."},
          {"SSHFingerprint=AB:CD", "SSHFingerprint takes a host key's SHA-256 fingerprint"}}) {
        const TRun run = Ctl({"set", "site", field});
        EXPECT_EQ(run.Exit, kExitRefused);
        EXPECT_TRUE(Holds(run.Err, said)) << run.Err;
    }
}

TEST_F(OrlithctlProtocolTest, ConnectionLinesCarryTheProtocolAndFingerprintLast) {
    const std::filesystem::path file = Home.Root() / "connections.txt";
    // Three lines: "old" has no protocol column, "new" has four empty fields then sftp and its
    // fingerprint, and "bad" names a protocol that does not exist.
    WriteFile(file, ImportLine("old") + "\n" + ImportLine("new") + "\t\t\t\tsftp\t" + kFingerprint +
                        "\n" + ImportLine("bad") + "\t\t\t\tscp\n");
    const TRun run = Ctl({"import", file.string()});
    // One bad line makes the whole import exit refused, yet the good lines around it are still
    // stored.
    EXPECT_EQ(run.Exit, kExitRefused);
    EXPECT_TRUE(Holds(run.Err, "Protocol must be ftp or sftp.")) << run.Err;
    const TStoreEngine store(Home);
    // A line that ends before the protocol column is taken as FTP.
    EXPECT_EQ(store.Named("old").Protocol, prFtp);
    EXPECT_EQ(store.Named("new").Protocol, prSftp);
    EXPECT_EQ(store.Named("new").SSHFingerprint, kFingerprint);

    // An FTP connection's line ends where it always did.
    const Rows exported = Split(Ctl({"export-connections", "-"}).Out);
    // Only old and new were imported; bad is missing.
    ASSERT_EQ(exported.size(), 2u);
    // The FTP line keeps 26 fields, while the SFTP line adds two more: the protocol at index 26
    // and the fingerprint at 27.
    EXPECT_EQ(exported[0].size(), 26u);
    ASSERT_EQ(exported[1].size(), 28u);
    EXPECT_EQ(exported[1][26], "sftp");
    EXPECT_EQ(exported[1][27], kFingerprint);
}

}  // namespace
}  // namespace orlith
