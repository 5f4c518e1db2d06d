#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orlith::test {

// A fresh folder under the system's temporary folder, readable by every user (servers
// drop to an unprivileged one), removed with everything in it at the end.
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::filesystem::path& Path() const { return Root; }

private:
    std::filesystem::path Root;
};

// A server process started by a test. The destructor ends its whole process group
// (SIGTERM, then SIGKILL) and reaps it, also when the test failed half-way.
class TServerProcess {
public:
    virtual ~TServerProcess();
    TServerProcess(const TServerProcess&) = delete;
    TServerProcess& operator=(const TServerProcess&) = delete;

    int Port() const { return ServerPort; }
    std::string HostPort() const { return "127.0.0.1:" + std::to_string(ServerPort); }
    // What the server wrote so far, for failure messages.
    std::string Output() const;

protected:
    TServerProcess() = default;
    // Starts argv in its own process group; its output goes to a file in Dir.
    bool Spawn(const std::vector<std::string>& argv, const std::string& libraryPath,
               bool portOnStdout, std::string& error);
    // Reads the first line the child prints, waiting at most 10 s.
    bool ReadFirstLine(std::string& line, std::string& error);
    // Reads the port the child prints as its first line.
    bool ReadPortLine(std::string& error);
    // Waits until the port accepts connections, or the child died.
    bool WaitUntilListening(std::string& error);
    void Stop();

    TTempDir Dir;
    pid_t Pid = -1;
    int PortPipe = -1;
    int ServerPort = 0;
};

enum class TServerKind { Pyftpdlib, Vsftpd, Proftpd, PureFtpd };

// What a test may change of a server's usual configuration.
struct TServerOptions {
    // vsftpd's ls_recurse_enable: without it vsftpd silently ignores -R.
    bool VsftpdRecursion = true;
    // pure-ftpd's -L: how many entries one recursive listing holds before it is cut; 0
    // keeps pure-ftpd's own 10,000.
    int PureFtpdListedEntries = 0;
};

// How a server started with TLS protects its sessions: with this certificate and key,
// explicit (AUTH TLS) unless Implicit. Both require TLS on the control and the data
// connections; vsftpd also requires the data connections to reuse the control session.
struct TServerTls {
    std::filesystem::path Certificate;
    std::filesystem::path Key;
    bool Implicit = false;  // vsftpd only
};

std::string KindName(TServerKind kind);

// One of Debian's FTP servers serving a folder read-only on 127.0.0.1, anonymous
// login allowed, and the user "tester" with password "secret" except on vsftpd.
class TTestFtpServer : public TServerProcess {
public:
    static std::unique_ptr<TTestFtpServer> Start(TServerKind kind,
                                                 const std::filesystem::path& root,
                                                 std::string& error, TServerOptions options = {});
    // The same with TLS, for pyftpdlib (explicit only, its TLS handler) and vsftpd. vsftpd
    // then asks anonymous logins for a password too.
    static std::unique_ptr<TTestFtpServer> StartTls(TServerKind kind,
                                                    const std::filesystem::path& root,
                                                    const TServerTls& tls, std::string& error);
    static bool Available(TServerKind kind) { return WhyUnavailable(kind).empty(); }
    // Empty when the server can run here, else the reason it cannot.
    static std::string WhyUnavailable(TServerKind kind);
    // The same for the server with TLS.
    static std::string WhyTlsUnavailable(TServerKind kind);
    static bool HasUser(TServerKind kind) { return kind != TServerKind::Vsftpd; }

private:
    TTestFtpServer() = default;
    bool Launch(TServerKind kind, const std::filesystem::path& root, const TServerTls* tls,
                std::string& error, const TServerOptions& options = {});
};

// True when the environment variable CI is set: there a real server that cannot run fails
// its tests instead of skipping them, so that a run cannot pass without them.
bool RealServersRequired();

// Ends the test early when the server cannot run here: skipped, or failed under CI.
#define ORLITH_REQUIRE_TEST_SERVER(kind)                                                 \
    if (const std::string whyNot = ::orlith::test::TTestFtpServer::WhyUnavailable(kind); \
        !whyNot.empty()) {                                                               \
        if (::orlith::test::RealServersRequired()) FAIL() << whyNot << " (CI is set)";   \
        GTEST_SKIP() << whyNot;                                                          \
    }

#define ORLITH_REQUIRE_TLS_TEST_SERVER(kind)                                                \
    if (const std::string whyNot = ::orlith::test::TTestFtpServer::WhyTlsUnavailable(kind); \
        !whyNot.empty()) {                                                                  \
        if (::orlith::test::RealServersRequired()) FAIL() << whyNot << " (CI is set)";      \
        GTEST_SKIP() << whyNot;                                                             \
    }

// tests/ftp/scripted_ftp_server.py playing one scenario; with tls, it answers AUTH TLS (or
// speaks TLS from the first byte when tls->Implicit) with that certificate.
class TScriptedFtpServer : public TServerProcess {
public:
    static std::unique_ptr<TScriptedFtpServer> Start(const std::string& scenario,
                                                     std::string& error,
                                                     const std::string& listingFile = "",
                                                     const std::string& recordFile = "",
                                                     const TServerTls* tls = nullptr);

private:
    TScriptedFtpServer() = default;
};

// Writes what the scripted server's "tree" scenario plays: each directory's absolute path
// with the lines of its listing, the replies given instead of the usual ones ("CWD /a"
// to "530 Not logged in."), and the seconds each CWD is answered late.
void WriteScriptedTree(const std::filesystem::path& file,
                       const std::map<std::string, std::vector<std::string>>& tree,
                       const std::map<std::string, std::string>& refusals = {},
                       int cwdDelaySeconds = 0);

// A loopback port that nothing listens on at the moment of the call.
int FreePort();

}  // namespace orlith::test
