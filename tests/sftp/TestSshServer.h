#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ftp/TestFtpServers.h"

namespace orlith::test {

// A key pair made by ssh-keygen at test time.
struct TSshKeyPair {
    std::filesystem::path PrivateKey;
    // The public key's line: "ssh-ed25519 AAAA...".
    std::string PublicLine;
    // As ssh-keygen -l prints it: "SHA256:...".
    std::string Fingerprint;
};

// Makes an ED25519 key pair in folder under name, its private key encrypted with passphrase
// unless that is empty; empty fields when ssh-keygen failed.
TSshKeyPair MakeSshKeyPair(const std::filesystem::path& folder, const std::string& name,
                           const std::string& passphrase = "");

// Who the test sshd lets in: the running user with the user key, and with PasswordUser
// also an account with a password that exists only in the server's own mount namespace.
enum class TSshAccounts { RunningUser, PasswordUser };

// OpenSSH's sshd on 127.0.0.1 with its own host key and configuration, made at test time,
// never the system's. It lets the running user in with the user key made beside it; its
// SFTP server runs as nobody when the tests run as root, so file modes hold as they do
// for any user.
class TTestSshServer : public TServerProcess {
public:
    static constexpr const char* kPasswordUser = "orlithtester";
    static constexpr const char* kPassword = "only for this test";

    static std::unique_ptr<TTestSshServer> Start(std::string& error,
                                                 TSshAccounts accounts = TSshAccounts::RunningUser);
    // Empty when sshd can run here, else the reason it cannot.
    static std::string WhyUnavailable();
    // The same for TSshAccounts::PasswordUser, which needs root and a mount namespace.
    static std::string WhyPasswordUserUnavailable();

    const TSshKeyPair& HostKey() const { return Host; }
    const TSshKeyPair& UserKey() const { return User; }
    // The known_hosts line for this server's key.
    std::string KnownHostsLine() const;
    // Lets the running user in with key too.
    void Authorize(const TSshKeyPair& key);

private:
    TTestSshServer() = default;
    bool Launch(TSshAccounts accounts, std::string& error);
    // The server's /etc/passwd: the host's and the password user, whose home is made.
    bool WritePasswordUser(std::string& error);

    TSshKeyPair Host;
    TSshKeyPair User;
};

// OpenSSH's ssh-agent on a socket of its own, holding the keys a test adds.
class TTestSshAgent : public TServerProcess {
public:
    static std::unique_ptr<TTestSshAgent> Start(std::string& error);
    // The value of SSH_AUTH_SOCK that reaches it.
    std::string Socket() const { return (Dir.Path() / "agent.socket").string(); }
    bool Add(const TSshKeyPair& key, std::string& error);

private:
    TTestSshAgent() = default;
};

// tests/sftp/scripted_sftp_server.py playing one scenario with the host key given; it logs
// in "tester" with password "secret".
class TScriptedSftpServer : public TServerProcess {
public:
    static std::unique_ptr<TScriptedSftpServer> Start(const std::string& scenario,
                                                      const std::filesystem::path& hostKey,
                                                      std::string& error);
    // Empty when paramiko can run here, else the reason it cannot.
    static std::string WhyUnavailable();

private:
    TScriptedSftpServer() = default;
};

// The running user's name, as the server logs it in.
std::string CurrentUserName();

// Ends the test early when whyNot (an expression) is not empty: skipped, or failed under CI.
#define ORLITH_REQUIRE_AVAILABLE(whyNotExpression)                                     \
    if (const std::string whyNot = (whyNotExpression); !whyNot.empty()) {              \
        if (::orlith::test::RealServersRequired()) FAIL() << whyNot << " (CI is set)"; \
        GTEST_SKIP() << whyNot;                                                        \
    }

#define ORLITH_REQUIRE_SSH_SERVER() \
    ORLITH_REQUIRE_AVAILABLE(::orlith::test::TTestSshServer::WhyUnavailable())
#define ORLITH_REQUIRE_SSH_PASSWORD_USER() \
    ORLITH_REQUIRE_AVAILABLE(::orlith::test::TTestSshServer::WhyPasswordUserUnavailable())
#define ORLITH_REQUIRE_SCRIPTED_SFTP_SERVER() \
    ORLITH_REQUIRE_AVAILABLE(::orlith::test::TScriptedSftpServer::WhyUnavailable())

}  // namespace orlith::test
