/*
 * Tests the FTP client's TLS handling against real vsftpd and pyftpdlib servers and against a
 * scripted server. Every server uses certificates made under a test authority, and that authority
 * is the only trust store. Each test starts a server and points a TFtpClient at it, sometimes
 * through a TRecordingRelay that records the bytes each side sends. It then checks whether the
 * session connected and listed, its last reply code, and the status text left in LastReply. Tests
 * that expect failure set the reply code to 200 first, so the expected 0 shows the client
 * overwrote it. Pure functions that build status texts and find refused fingerprints in them are
 * checked at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "ftp/FtpClientCalls.h"
#include "ftp/RecordingRelay.h"
#include "ftp/TestCertificates.h"
#include "ftp/TestFtpServers.h"
#include "scan/FtpClient.h"
#include "scan/FtpTls.h"
#include "scan/SftpClient.h"

namespace orlith::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Certificates made for the test, and the test authority as the only trust store.
class TlsFixture {
protected:
    // The certificates are written into CertificateDir, and Trust reads the authority file from
    // them. Members are built in declaration order, not initializer order, so the three fields
    // must stay declared in this order.
    TlsFixture() : Certificates(CertificateDir.Path()), Trust(Certificates.AuthorityFile()) {}

    TTempDir CertificateDir;
    TTestCertificates Certificates;
    TTrustStore Trust;
};

// ---- vsftpd and pyftpdlib with TLS ----

class RealTlsServerTest : public TlsFixture, public ::testing::TestWithParam<TServerKind> {
protected:
    void SetUp() override {
        ORLITH_REQUIRE_TLS_TEST_SERVER(GetParam());
        // An empty error means every certificate file was made; each later Start serves one of
        // them.
        ASSERT_EQ(Certificates.Error(), "");
        // Two files sit on two levels so a recursive listing can be told from a flat one:
        // inner.txt appears only when the listing went into sub.
        const fs::path& root = Tree.Path();
        fs::create_directory(root / "sub");
        std::ofstream(root / "plain.txt") << "plain\n";
        std::ofstream(root / "sub" / "inner.txt") << "inner\n";
    }

    // Starts the server with the certificate; false (with a failure added) when it did not.
    bool Start(const TCertificateFiles& certificate, bool implicit = false) {
        std::string error;
        // With implicit set, the server expects TLS from the first byte instead of after AUTH TLS.
        Server = TTestFtpServer::StartTls(
            GetParam(), Tree.Path(), {certificate.Certificate, certificate.Key, implicit}, error);
        if (Server == nullptr) ADD_FAILURE() << error;
        return Server != nullptr;
    }

    // The login this server takes: vsftpd serves anonymous sessions only.
    TFtpLogin Login(TTlsMode tls, int port = 0) const {
        // A port of zero means the server's own port; tests going through a relay pass the relay's
        // port instead.
        const int to = port != 0 ? port : Server->Port();
        return GetParam() == TServerKind::Vsftpd
                   ? LoginTo(to, tls, "anonymous", "orlith-anon@example.org")
                   : LoginTo(to, tls, "tester", "secret");
    }

    // A session as the worker runs it, up to the listing; its lines, empty when it failed.
    std::vector<std::string> Check(TFtpClient& client, bool& ok) {
        ok = false;
        // Failures here leave the code at 0, so presetting 200 shows whether a failed session
        // overwrote it.
        client.SetLastReplyCode(200);
        // Connect covers the handshake and the login; a failure at either returns no lines with ok
        // still false.
        if (!client.Connect() || !client.ChangeDir("/")) return {};
        // pyftpdlib takes "-laR" for a path; the recursive listing is vsftpd's.
        const bool recursive = GetParam() == TServerKind::Vsftpd;
        std::vector<std::string> lines;
        // ok needs both the listing call to succeed and the closing reply to be 226.
        ok = List(client, recursive ? "-laR" : "-la", lines) && client.LastReplyCode() == 226;
        return lines;
    }

    TTempDir Tree;
    std::unique_ptr<TTestFtpServer> Server;
};

TEST_P(RealTlsServerTest, ACertificateOfTheTrustedAuthorityChecksOk) {
    ASSERT_TRUE(Start(Certificates.Trusted()));
    TFtpClient client;
    client.SetLogin(Login(tmExplicit));
    bool ok = false;
    const auto lines = Check(client, ok);
    ASSERT_TRUE(ok) << client.LastReplyCode() << " " << client.LastReply().Text() << "\n"
                    << Server->Output();
    EXPECT_TRUE(Lists(lines, "plain.txt")) << Joined(lines);
    if (GetParam() == TServerKind::Vsftpd) {
        EXPECT_TRUE(Lists(lines, "inner.txt")) << Joined(lines);
        // vsftpd refuses a data connection that does not reuse the control session.
        EXPECT_TRUE(client.ListingResumedSession());
    }
    // An empty RefusedCertificate means no certificate was refused in this session.
    EXPECT_EQ(client.RefusedCertificate(), "");
    client.Disconnect();
    EXPECT_FALSE(client.Connected());
    // Disconnect leaves the listing's 226 as the last reply code.
    EXPECT_EQ(client.LastReplyCode(), 226);
}

TEST_P(RealTlsServerTest, ASelfSignedCertificateIsRefusedWithItsFingerprintThenTrusted) {
    const TCertificateFiles& self = Certificates.SelfSigned();
    ASSERT_TRUE(Start(self));
    TFtpClient client;
    client.SetLogin(Login(tmExplicit));
    bool ok = false;
    Check(client, ok);
    // The refusal happens during the handshake, before any reply, so the code is 0 and the text
    // names the fingerprint.
    EXPECT_FALSE(ok);
    EXPECT_FALSE(client.Connected());
    EXPECT_EQ(client.LastReplyCode(), 0);
    EXPECT_EQ(client.LastReply().Text(),
              "The server's certificate is not trusted (self-signed "
              "certificate). Its SHA-256 fingerprint is " +
                  self.Fingerprint + ".");
    EXPECT_EQ(client.RefusedCertificate(), self.Fingerprint);

    // Another certificate's fingerprint trusts nothing here.
    TFtpLogin login = Login(tmExplicit);
    // The pinned fingerprint belongs to another certificate, so the served one is still refused
    // with its own fingerprint.
    login.TrustedFingerprint = Certificates.Trusted().Fingerprint;
    client.SetLogin(login);
    Check(client, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(client.RefusedCertificate(), self.Fingerprint);

    // Its own, however written, does.
    std::string lower = self.Fingerprint;
    // A lowercased copy: matching a pinned fingerprint must ignore letter case.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    login.TrustedFingerprint = lower;
    client.SetLogin(login);
    const auto lines = Check(client, ok);
    EXPECT_TRUE(ok) << client.LastReply().Text() << "\n" << Server->Output();
    EXPECT_TRUE(Lists(lines, "plain.txt")) << Joined(lines);
    // Once the pinned fingerprint is accepted, no refused certificate remains recorded.
    EXPECT_EQ(client.RefusedCertificate(), "");
    client.Disconnect();
}

TEST_P(RealTlsServerTest, ACertificateForAnotherHostIsRefused) {
    const TCertificateFiles& other = Certificates.OtherHost();
    ASSERT_TRUE(Start(other));
    TFtpClient client;
    // Reached by its address, and by a name, neither of which the certificate names.
    for (const auto& [host, reason] :
         {std::pair<std::string, std::string>{"127.0.0.1", "IP address mismatch"},
          {"localhost", "hostname mismatch"}}) {
        SCOPED_TRACE(host);
        TFtpLogin login = Login(tmExplicit);
        // The host decides which check fails: an address gives the IP address reason, a name gives
        // the hostname reason.
        login.Host = host;
        client.SetLogin(login);
        bool ok = false;
        Check(client, ok);
        EXPECT_FALSE(ok);
        EXPECT_EQ(client.LastReply().Text(), "The server's certificate is not trusted (" + reason +
                                                 "). Its SHA-256 fingerprint is " +
                                                 other.Fingerprint + ".");
    }
}

TEST_P(RealTlsServerTest, AnExpiredCertificateIsRefused) {
    // The authority is trusted, yet the expiry alone must refuse the certificate.
    const TCertificateFiles& expired = Certificates.Expired();
    ASSERT_TRUE(Start(expired));
    TFtpClient client;
    client.SetLogin(Login(tmExplicit));
    bool ok = false;
    Check(client, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(client.LastReply().Text(),
              "The server's certificate is not trusted (certificate has expired). Its SHA-256 "
              "fingerprint is " +
                  expired.Fingerprint + ".");
}

TEST_P(RealTlsServerTest, ThePasswordNeverCrossesTheWireInClear) {
    ASSERT_TRUE(Start(Certificates.Trusted()));
    // The relay forwards to the server and records each direction; the login targets the relay's
    // port.
    TRecordingRelay relay(Server->Port());
    // A port that is not positive means the relay is not listening.
    ASSERT_GT(relay.Port(), 0);
    TFtpClient client;
    const TFtpLogin login = Login(tmExplicit, relay.Port());
    client.SetLogin(login);
    bool ok = false;
    Check(client, ok);
    ASSERT_TRUE(ok) << client.LastReply().Text() << "\n" << Server->Output();
    client.Disconnect();
    const std::string sent = relay.FromClient();
    // In clear only the request for TLS; the login went inside it.
    EXPECT_TRUE(sent.starts_with("AUTH TLS\r\n")) << sent.substr(0, 40);
    // Neither the credentials nor the USER and PASS command names may appear in the recorded
    // client bytes; after AUTH TLS, everything goes inside the encrypted stream.
    for (const std::string& secret :
         {login.Password, std::string("PASS"), std::string("USER"), login.Username})
        EXPECT_EQ(sent.find(secret), std::string::npos) << secret;
}

// Each test above runs once per server kind, with the test name taken from KindName.
INSTANTIATE_TEST_SUITE_P(Servers, RealTlsServerTest,
                         ::testing::Values(TServerKind::Pyftpdlib, TServerKind::Vsftpd),
                         [](const auto& instance) { return KindName(instance.param); });

// A control case: without TLS the same relay does record the password, which proves the search in
// the TLS test can find it.
TEST(RealTlsServerControlTest, TheRelaySeesThePasswordWithoutTls) {
    ORLITH_REQUIRE_TEST_SERVER(TServerKind::Pyftpdlib);
    TTempDir tree;
    std::ofstream(tree.Path() / "plain.txt") << "plain\n";
    std::string error;
    const auto server = TTestFtpServer::Start(TServerKind::Pyftpdlib, tree.Path(), error);
    ASSERT_NE(server, nullptr) << error;
    TRecordingRelay relay(server->Port());
    TFtpClient client;
    client.SetLogin(LoginTo(relay.Port(), tmOff, "tester", "secret"));
    ASSERT_TRUE(client.Connect());
    client.Disconnect();
    // What the TLS test looks for would be found.
    EXPECT_NE(relay.FromClient().find("PASS secret\r\n"), std::string::npos) << relay.FromClient();
}

// The servers run without TLS. Explicit mode must fail the connect when AUTH TLS is refused,
// rather than go on to log in in clear.
TEST(RealTlsServerWithoutTlsTest, ExplicitModeNeverFallsBackToClearText) {
    for (const TServerKind kind : {TServerKind::Pyftpdlib, TServerKind::Vsftpd}) {
        SCOPED_TRACE(KindName(kind));
        // An unavailable server is skipped, or counts as a failure when RealServersRequired says
        // real servers must run.
        if (!TTestFtpServer::Available(kind)) {
            if (RealServersRequired()) ADD_FAILURE() << TTestFtpServer::WhyUnavailable(kind);
            continue;
        }
        TTempDir tree;
        std::ofstream(tree.Path() / "plain.txt") << "plain\n";
        std::string error;
        const auto server = TTestFtpServer::Start(kind, tree.Path(), error);
        ASSERT_NE(server, nullptr) << error;
        TRecordingRelay relay(server->Port());
        TFtpClient client;
        client.SetLogin(LoginTo(relay.Port(), tmExplicit, "tester", "secret"));
        client.SetLastReplyCode(200);
        EXPECT_FALSE(client.Connect());
        EXPECT_FALSE(client.Connected());
        // The text quotes the server's refusal, whose reply code starts with 5.
        EXPECT_EQ(client.LastReplyCode(), 0);
        EXPECT_TRUE(client.LastReply().Text().starts_with(
            "The server does not offer TLS: it answered AUTH TLS with \"5"))
            << client.LastReply().Text();
        // Only the request for TLS and the goodbye.
        const auto deadline = std::chrono::steady_clock::now() + kBound;
        while (relay.FromClient().size() < 16 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(10ms);
        EXPECT_EQ(relay.FromClient(), "AUTH TLS\r\nQUIT\r\n");

        // Implicit TLS against it fails the handshake.
        client.SetLogin(LoginTo(server->Port(), tmImplicit, "tester", "secret"));
        client.SetLastReplyCode(200);
        EXPECT_FALSE(client.Connect());
        EXPECT_EQ(client.LastReplyCode(), 0);
        EXPECT_TRUE(client.LastReply().Text().starts_with("The TLS handshake failed: "))
            << client.LastReply().Text();
    }
}

class VsftpdImplicitTlsTest : public TlsFixture, public ::testing::Test {};

TEST_F(VsftpdImplicitTlsTest, ChecksOkFromTheFirstByte) {
    ORLITH_REQUIRE_TLS_TEST_SERVER(TServerKind::Vsftpd);
    ASSERT_EQ(Certificates.Error(), "");
    TTempDir tree;
    std::ofstream(tree.Path() / "plain.txt") << "plain\n";
    std::string error;
    // The last field, true, starts vsftpd in implicit mode.
    const auto server = TTestFtpServer::StartTls(
        TServerKind::Vsftpd, tree.Path(),
        {Certificates.Trusted().Certificate, Certificates.Trusted().Key, true}, error);
    ASSERT_NE(server, nullptr) << error;
    TRecordingRelay relay(server->Port());
    TFtpClient client;
    // The session goes through the relay so the bytes of both directions can be checked afterward.
    client.SetLogin(LoginTo(relay.Port(), tmImplicit, "anonymous", "orlith-anon@example.org"));
    ASSERT_TRUE(client.Connect()) << client.LastReply().Text() << "\n" << server->Output();
    ASSERT_TRUE(client.ChangeDir("/"));
    std::vector<std::string> lines;
    EXPECT_TRUE(List(client, "-la", lines)) << client.LastReply().Text();
    EXPECT_TRUE(Lists(lines, "plain.txt")) << Joined(lines);
    EXPECT_TRUE(client.ListingResumedSession());
    client.Disconnect();
    // Not even the greeting in clear.
    EXPECT_EQ(relay.FromServer().find("220"), std::string::npos);
    // The anonymous login's password text must not appear in clear among the client's bytes.
    EXPECT_EQ(relay.FromClient().find("orlith-anon"), std::string::npos);
}

// ---- The scripted server with TLS ----

class ScriptedTlsTest : public TlsFixture, public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(Certificates.Error(), ""); }

    // Writes a single CRLF-terminated listing line for the server to serve, then starts the named
    // scenario with the trusted certificate. When recordFile is given, it receives the commands
    // the server read.
    std::unique_ptr<TScriptedFtpServer> Start(const std::string& scenario, bool implicit = false,
                                              const std::string& recordFile = "") {
        const fs::path listing = Dir.Path() / "listing.txt";
        std::ofstream(listing, std::ios::binary)
            << "-rw-r--r--    1 ftp      ftp           120 Mar 05 10:15 read me.txt\r\n";
        const TServerTls tls{Certificates.Trusted().Certificate, Certificates.Trusted().Key,
                             implicit};
        std::string error;
        auto server =
            TScriptedFtpServer::Start(scenario, error, listing.string(), recordFile, &tls);
        if (server == nullptr) ADD_FAILURE() << error;
        return server;
    }

    TTempDir Dir;
};

// "scenario_name_explicit": a scripted case's name as a test's.
template <typename TCase>
std::string ScenarioName(const ::testing::TestParamInfo<TCase>& info) {
    std::string name = info.param.Scenario;
    // Test names may hold only letters, digits and underscores, so hyphens become underscores. For
    // example, tls-handshake-stall in implicit mode becomes tls_handshake_stall_implicit.
    std::replace(name.begin(), name.end(), '-', '_');
    return name + (info.param.Implicit ? "_implicit" : "_explicit");
}

// One scripted TLS failure: the scenario, the mode, whether login succeeds, and the exact status
// text expected.
struct TTlsFailureCase {
    const char* Scenario;
    bool Implicit;
    bool Connected;  // whether the login got through, so the listing is tried
    std::string Text;
    bool Recorded = false;  // whether the commands after AUTH TLS are to be checked
};

// gtest prints this in failure messages instead of the parameter's raw bytes.
void PrintTo(const TTlsFailureCase& c, std::ostream* out) {
    *out << c.Scenario << (c.Implicit ? " implicit" : " explicit");
}

class ScriptedTlsFailureTest : public ScriptedTlsTest,
                               public ::testing::WithParamInterface<TTlsFailureCase> {};

// A handshake that stalls or is cut, on either connection, and the server's other ways
// to break TLS end the session within its time-outs, saying what happened.
TEST_P(ScriptedTlsFailureTest, EndsWithinItsTimeOutSayingWhy) {
    const TTlsFailureCase& c = GetParam();
    const fs::path record = Dir.Path() / "commands.txt";
    const auto server = Start(c.Scenario, c.Implicit, record.string());
    ASSERT_NE(server, nullptr);
    TFtpLimits limits;
    // The two seconds appear in the expected texts; the whole session must still end within 5 s.
    limits.ReadTimeoutMs = 2'000;
    TFtpClient client(limits);
    client.SetLogin(LoginTo(server->Port(), c.Implicit ? tmImplicit : tmExplicit));
    client.SetLastReplyCode(200);
    const auto started = std::chrono::steady_clock::now();
    const TSessionRun run = ConnectAndList(client, "/");
    // Returned guards the later checks on the run's other fields.
    ASSERT_TRUE(run.Returned);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(run.Connected, c.Connected);
    EXPECT_FALSE(run.Listed);
    EXPECT_EQ(client.LastReplyCode(), 0);
    EXPECT_EQ(client.LastReply().Text(), c.Text);
    client.Disconnect();
    // After a failed handshake, the server must have read nothing, or only AUTH TLS: no command
    // may follow in clear.
    if (c.Recorded) {
        const auto commands = ReadLines(record);
        EXPECT_TRUE(commands.empty() || commands == std::vector<std::string>{"AUTH TLS"})
            << Joined(commands);
    }
}

// Only the tls-data-stall cases log in, so only they have Connected true; they fail on the data
// connection's handshake instead.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, ScriptedTlsFailureTest,
    ::testing::Values(
        TTlsFailureCase{"tls-handshake-stall", false, false,
                        "The TLS handshake did not finish within 2 seconds.", true},
        TTlsFailureCase{"tls-handshake-stall", true, false,
                        "The TLS handshake did not finish within 2 seconds."},
        TTlsFailureCase{"tls-handshake-close", false, false,
                        "The TLS handshake failed: the server closed the connection.", true},
        TTlsFailureCase{"tls-handshake-close", true, false,
                        "The TLS handshake failed: the server closed the connection."},
        TTlsFailureCase{"tls-injection", false, false,
                        "The server sent more after agreeing to TLS; nothing else was sent.", true},
        TTlsFailureCase{"tls-prot-refused", false, false,
                        "The server refused to protect the data connections: it answered PROT P "
                        "with \"536 Requested PROT level not supported\"."},
        TTlsFailureCase{"tls-data-stall", false, true,
                        "The TLS handshake on the data connection did not finish within 2 "
                        "seconds."},
        TTlsFailureCase{"tls-data-stall", true, true,
                        "The TLS handshake on the data connection did not finish within 2 "
                        "seconds."}),
    ScenarioName<TTlsFailureCase>);

struct TTlsHostileCase {
    const char* Scenario;
    bool Implicit;
    bool Connected;
    const char* Text;
    // These defaults are far above the read time-out, so each case ends at the bound it names.
    // greeting-trickle lowers SessionMs to 2000; list-trickle lowers only WindowMs to 2000.
    int SessionMs = 120'000;
    int WindowMs = 60'000;
};

void PrintTo(const TTlsHostileCase& c, std::ostream* out) {
    *out << c.Scenario << (c.Implicit ? " implicit" : " explicit");
}

class ScriptedTlsHostileTest : public ScriptedTlsTest,
                               public ::testing::WithParamInterface<TTlsHostileCase> {};

// The reply bounds, the session deadline and the listing's rate hold over TLS as in clear.
TEST_P(ScriptedTlsHostileTest, EndsAtTheSameBoundsAsInClear) {
    const TTlsHostileCase& c = GetParam();
    const auto server = Start(c.Scenario, c.Implicit);
    ASSERT_NE(server, nullptr);
    TFtpLimits limits;
    // Reads time out at one second, below the session and rate bounds that each case sets.
    limits.ReadTimeoutMs = 1'000;
    limits.SessionDeadlineMs = c.SessionMs;
    limits.ListingRateWindowMs = c.WindowMs;
    TFtpClient client(limits);
    client.SetLogin(LoginTo(server->Port(), c.Implicit ? tmImplicit : tmExplicit));
    client.SetLastReplyCode(200);
    const TSessionRun run = ConnectAndList(client);
    ASSERT_TRUE(run.Returned);
    EXPECT_EQ(run.Connected, c.Connected);
    EXPECT_FALSE(run.Listed);
    EXPECT_EQ(client.LastReplyCode(), 0);
    EXPECT_EQ(client.LastReply().Text(), c.Text);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, ScriptedTlsHostileTest,
    ::testing::Values(TTlsHostileCase{"login-reply-oversized", false, false,
                                      "The server's reply was longer than 64 KiB."},
                      TTlsHostileCase{"greeting-endless", true, false,
                                      "The server's reply was longer than 64 KiB."},
                      TTlsHostileCase{"greeting-endless-line", true, false,
                                      "The server's reply was longer than 64 KiB."},
                      TTlsHostileCase{"greeting-trickle", true, false,
                                      "The server did not get to the listing within 2 seconds.",
                                      2'000},
                      TTlsHostileCase{"list-trickle", false, true,
                                      "The listing arrived at less than 4096 bytes in 2 seconds.",
                                      60'000, 2'000},
                      TTlsHostileCase{"list-trickle", true, true,
                                      "The listing arrived at less than 4096 bytes in 2 seconds.",
                                      60'000, 2'000}),
    ScenarioName<TTlsHostileCase>);

TEST_F(ScriptedTlsTest, TheDataConnectionGoesToTheControlPeerOverTls) {
    for (const bool implicit : {false, true}) {
        SCOPED_TRACE(implicit ? "implicit" : "explicit");
        // The scenario's passive reply names another address. The listing still arriving shows the
        // data connection went to the control peer.
        const auto server = Start("pasv-other-address", implicit);
        ASSERT_NE(server, nullptr);
        TFtpClient client;
        client.SetLogin(LoginTo(server->Port(), implicit ? tmImplicit : tmExplicit));
        ASSERT_TRUE(client.Connect()) << client.LastReply().Text();
        ASSERT_TRUE(client.ChangeDir("/pub"));
        std::vector<std::string> lines;
        EXPECT_TRUE(List(client, "-la", lines)) << client.LastReply().Text();
        EXPECT_EQ(lines,
                  std::vector<std::string>{
                      "-rw-r--r--    1 ftp      ftp           120 Mar 05 10:15 read me.txt"});
        client.Disconnect();
    }
}

TEST_F(ScriptedTlsTest, AbortCutsABlockedTlsListingShort) {
    const fs::path record = Dir.Path() / "commands.txt";
    const auto server = Start("list-never-ends", false, record.string());
    ASSERT_NE(server, nullptr);
    TFtpLimits limits;
    limits.ReadTimeoutMs = 60'000;  // far beyond the bound: only Abort can end the wait
    TFtpClient client(limits);
    client.SetLogin(LoginTo(server->Port(), tmExplicit));
    ASSERT_TRUE(client.Connect()) << client.LastReply().Text();

    bool listed = true;
    // The listing blocks on another thread while this one aborts it. listed starts true, so a
    // false shows List returned failure.
    auto listing = std::async(std::launch::async, [&] {
        TTextLines lines;
        listed = client.List("-la", lines);
    });
    // Waits for the server to record LIST, so Abort comes after the listing has begun.
    Recorded(record, "LIST -la");
    std::this_thread::sleep_for(200ms);  // into the listing's wait
    client.Abort();
    // On a timeout the test fails but still waits below, because the lambda holds client and
    // listed by reference.
    EXPECT_TRUE(listing.wait_for(kBound) == std::future_status::ready)
        << "List blocked after Abort";
    listing.wait();
    EXPECT_FALSE(listed);
    // No clear ABOR inside the TLS stream: the recorded commands are the decrypted ones.
    const auto commands = ReadLines(record);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "ABOR"), 0) << Joined(commands);
}

TEST(FtpTlsTextTest, StayWithinTheStatusTextBound) {
    // A reply of 10,000 characters and a 95-character fingerprint must still give status texts of
    // at most 300 characters.
    TFtpReply reply{502, {std::string(10'000, 'x')}};
    EXPECT_LE(TlsRefusedText(reply).size(), 300u);
    EXPECT_LE(DataProtectionRefusedText("PROT P", reply).size(), 300u);
    TTlsHandshake refused;
    refused.CertificateRefused = true;
    refused.Error = "unable to get local issuer certificate";
    refused.Fingerprint = std::string(95, 'A');
    EXPECT_LE(TlsHandshakeText(refused, 30'000, false).size(), 300u);
}

// The settings page offers to trust the key a refusal names, in whatever language the status
// text was written; a text naming no key offers nothing.
TEST(RefusedFingerprints, AreFoundByTheirFormInAnyLanguage) {
    // Each case gives a text and the certificate and host key fingerprints expected from it. The
    // last two cases name no key, so nothing is found.
    const std::string certificate =
        "9F:86:D0:81:88:4C:7D:65:9A:2F:EA:A0:C5:5A:D0:15:A3:BF:4F:1B:2B:0B:82:2C:D1:5D:6C:15:B0:"
        "F0:0A:08";
    const std::string hostKey = "SHA256:uNiVztksCsDhcc0u9e8BujQXVUpKZIDTMczCvj3tD2s";
    const struct {
        std::string Text;
        std::string Certificate;
        std::string HostKey;
    } cases[] = {
        {"The server's certificate is not trusted (self-signed certificate). Its SHA-256 "
         "fingerprint is " +
             certificate + ".",
         certificate, ""},
        {"Zertifikat " + certificate + " abgelehnt.", certificate, ""},
        {"Der ssh-ed25519-Schluessel " + hostKey + " ist unbekannt (SHA256:kurz).", "", hostKey},
        {"SHA256:kurz, dann " + hostKey, "", hostKey},
        {"The SFTP server at h:22 refused the login of u: Access denied.", "", ""},
        {"A:B:" + certificate.substr(0, 40), "", ""},
    };
    for (const auto& [text, expectedCertificate, expectedHostKey] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RefusedCertificateFingerprint(text), expectedCertificate);
        EXPECT_EQ(RefusedHostKeyFingerprint(text), expectedHostKey);
    }
}

}  // namespace
}  // namespace orlith::test
