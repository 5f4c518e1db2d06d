#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ftp/TestFtpServers.h"

namespace orlith::test {

// A key pair made by ssh-keygen at test time, with no passphrase.
struct TSshKeyPair {
    std::filesystem::path PrivateKey;
    // The public key's line: "ssh-ed25519 AAAA...".
    std::string PublicLine;
    // As ssh-keygen -l prints it: "SHA256:...".
    std::string Fingerprint;
};

// Makes an ED25519 key pair in folder under name; empty fields when ssh-keygen failed.
TSshKeyPair MakeSshKeyPair(const std::filesystem::path& folder, const std::string& name);

// OpenSSH's sshd on 127.0.0.1 with its own host key and configuration, made at test time,
// never the system's. It lets the running user in with the user key made beside it; its
// SFTP server runs as nobody when the tests run as root, so file modes hold as they do
// for any user.
class TTestSshServer : public TServerProcess {
public:
    static std::unique_ptr<TTestSshServer> Start(std::string& error);
    // Empty when sshd can run here, else the reason it cannot.
    static std::string WhyUnavailable();

    const TSshKeyPair& HostKey() const { return Host; }
    const TSshKeyPair& UserKey() const { return User; }
    // The known_hosts line for this server's key.
    std::string KnownHostsLine() const;

private:
    TTestSshServer() = default;
    bool Launch(std::string& error);

    TSshKeyPair Host;
    TSshKeyPair User;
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

// Ends the test early when sshd cannot run here: skipped, or failed under CI.
#define ORLITH_REQUIRE_SSH_SERVER()                                                    \
    if (const std::string whyNot = ::orlith::test::TTestSshServer::WhyUnavailable();   \
        !whyNot.empty()) {                                                             \
        if (::orlith::test::RealServersRequired()) FAIL() << whyNot << " (CI is set)"; \
        GTEST_SKIP() << whyNot;                                                        \
    }

#define ORLITH_REQUIRE_SCRIPTED_SFTP_SERVER()                                             \
    if (const std::string whyNot = ::orlith::test::TScriptedSftpServer::WhyUnavailable(); \
        !whyNot.empty()) {                                                                \
        if (::orlith::test::RealServersRequired()) FAIL() << whyNot << " (CI is set)";    \
        GTEST_SKIP() << whyNot;                                                           \
    }

}  // namespace orlith::test
