/*
 * Tests how orlithctl handles TLS per connection. add, list and import take a TLS mode word and a
 * trusted SHA-256 fingerprint, and bad values are refused with their own text and exit code. A
 * live check against a TLS FTP server with a self-signed certificate is refused at first, and its
 * message gives the fingerprint. Once that fingerprint is set on the connection, the same check
 * passes. The fixture's fields are built in declaration order, so the certificates are made in
 * CertificateDir before the trust store reads their authority file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "cli/CliCommands.h"
#include "cli/CliHarness.h"
#include "ftp/TestCertificates.h"
#include "ftp/TestFtpServers.h"
#include "support/ImportLines.h"

namespace orlith {
namespace {

using namespace test;

// orlithctl over TLS: the mode and the trusted fingerprint as add, set, list and import
// take them, and a check that refuses a certificate and passes once it is trusted.
class OrlithctlTlsTest : public ::testing::Test {
protected:
    TTempHome Home;
    TTemporaryFolder Temporary{Home.Root() / "tmp"};
    TTempDir CertificateDir;
    TTestCertificates Certificates{CertificateDir.Path()};
    TTrustStore Trust{Certificates.AuthorityFile()};
};

TEST_F(OrlithctlTlsTest, AddTakesTheModeAndListShowsIt) {
    ASSERT_EQ(Ctl({"add", "plain", "ftp.example.org", "--anonymous"}).Exit, kExitOk);
    ASSERT_EQ(Ctl({"add", "explicit", "ftp.example.org", "--anonymous", "--tls", "explicit"}).Exit,
              kExitOk);
    ASSERT_EQ(Ctl({"add", "implicit", "ftp.example.org:990", "--anonymous", "--tls=IMPLICIT",
                   "--tls-fingerprint", std::string(64, 'b')})
                  .Exit,
              kExitOk);
    // Split breaks the list output into rows of fields, one per connection, in the order they were
    // added.
    const Rows rows = Split(Ctl({"list"}).Out);
    ASSERT_EQ(rows.size(), 3u);
    std::string canonical;
    // The 64 'b' characters given to add are stored in canonical form: 32 upper-case "BB" pairs
    // joined by colons, 95 characters in all.
    for (int i = 0; i < 32; ++i) canonical += (i ? ":BB" : "BB");
    // The fields from index 11 on are the TLS mode and the trusted fingerprint; a connection added
    // without --tls shows "off" and an empty fingerprint.
    EXPECT_EQ(std::vector<std::string>(rows[0].begin() + 11, rows[0].end()),
              (std::vector<std::string>{"off", ""}));
    EXPECT_EQ(std::vector<std::string>(rows[1].begin() + 11, rows[1].end()),
              (std::vector<std::string>{"explicit", ""}));
    EXPECT_EQ(std::vector<std::string>(rows[2].begin() + 11, rows[2].end()),
              (std::vector<std::string>{"implicit", canonical}));

    // The store is dumped first so the test can show that neither refused add below leaves a
    // trace.
    const auto before = StoreDump(Home);
    // A mode word outside off, explicit and implicit is a usage error, while a fingerprint of the
    // wrong form is refused with a different exit code.
    const TRun bogus = Ctl({"add", "x", "h", "--anonymous", "--tls", "ssl"});
    EXPECT_EQ(bogus.Exit, kExitUsage);
    EXPECT_TRUE(Holds(bogus.Err, "--tls takes off, explicit or implicit"));
    const TRun shortPrint = Ctl({"add", "x", "h", "--anonymous", "--tls-fingerprint", "AB:CD"});
    EXPECT_EQ(shortPrint.Exit, kExitRefused);
    EXPECT_TRUE(Holds(shortPrint.Err, "Trusted fingerprint is not a SHA-256 fingerprint."));
    EXPECT_EQ(StoreDump(Home), before);
}

TEST_F(OrlithctlTlsTest, ImportTakesTheTlsFields) {
    const std::filesystem::path file = Home.Root() / "connections.txt";
    // After two tabs, line b carries the mode word and a 64-digit fingerprint; line c carries
    // "TLS", which is no mode word.
    WriteFile(file, ImportLine("a") + "\n" + ImportLine("b") + "\t\timplicit\t" +
                        std::string(64, 'c') + "\n" + ImportLine("c") + "\t\tTLS\n");
    const TRun run = Ctl({"import", file.string()});
    // The import as a whole is refused for line c, yet connections a and b are still stored.
    EXPECT_EQ(run.Exit, kExitRefused);
    EXPECT_TRUE(Holds(run.Err, "TLS mode must be off, explicit or implicit."));
    const TStoreEngine store(Home);
    EXPECT_EQ(store.Named("a").TLSMode, tmOff);
    EXPECT_EQ(store.Named("b").TLSMode, tmImplicit);
    // The length 95 is 64 hex digits plus 31 colons, which shows that the imported fingerprint was
    // stored in canonical form.
    EXPECT_EQ(store.Named("b").TLSFingerprint.size(), 95u);
}

TEST_F(OrlithctlTlsTest, CheckNamesARefusedCertificateAndPassesOnceItIsTrusted) {
    ORLITH_REQUIRE_TLS_TEST_SERVER(TServerKind::Pyftpdlib);
    // The certificates must have been generated before the server can be started with them.
    ASSERT_EQ(Certificates.Error(), "");
    TTempDir tree;
    WriteFile(tree.Path() / "file.txt", "x");
    const TCertificateFiles& self = Certificates.SelfSigned();
    std::string error;
    const auto server = TTestFtpServer::StartTls(TServerKind::Pyftpdlib, tree.Path(),
                                                 {self.Certificate, self.Key}, error);
    ASSERT_NE(server, nullptr) << error;
    // The password reaches --password-stdin through Ctl's second argument.
    const TRun added = Ctl({"add", "my site", server->HostPort(), "--user", "tester",
                            "--password-stdin", "--tls", "explicit"},
                           "secret\n");
    ASSERT_EQ(added.Exit, kExitOk) << added.Err;

    const TRun refused = CtlProcess(Home, {"check", "my site"});
    EXPECT_EQ(refused.Exit, kExitRefused);
    // The refused check prints its status with the fingerprint in it, then three tab-separated
    // counts, all zero.
    EXPECT_EQ(refused.Out,
              "The server's certificate is not trusted (self-signed certificate). "
              "Its SHA-256 fingerprint is " +
                  self.Fingerprint + ".\t0\t0\t0\n");
    EXPECT_TRUE(Holds(refused.Err,
                      "orlithctl: the server's certificate has the SHA-256 "
                      "fingerprint " +
                          self.Fingerprint +
                          "; if it is the server's, trust it with: orlithctl set "
                          "'my site' TLSFingerprint=" +
                          self.Fingerprint + "\n"))
        << refused.Err;
    // The list shows the outcome too.
    EXPECT_TRUE(Holds(Ctl({"list"}).Out, self.Fingerprint));

    // Trusting exactly the fingerprint printed above makes the next check pass; it reports "No
    // longer in error." because the check before it failed.
    ASSERT_EQ(Ctl({"set", "my site", "TLSFingerprint=" + self.Fingerprint}).Exit, kExitOk);
    const TRun trusted = CtlProcess(Home, {"check", "my site"});
    EXPECT_EQ(trusted.Exit, kExitOk) << trusted.Err << server->Output();
    EXPECT_EQ(trusted.Out, "No longer in error.\t0\t0\t0\n");
    EXPECT_FALSE(Holds(trusted.Err, "fingerprint"));
}

}  // namespace
}  // namespace orlith
