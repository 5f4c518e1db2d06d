#include "sftp/TestSshServer.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "support/TestEnvironment.h"

namespace orlith::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSshd = "/usr/sbin/sshd";
constexpr const char* kSftpServer = "/usr/lib/openssh/sftp-server";
constexpr const char* kKeygen = "/usr/bin/ssh-keygen";
// sshd refuses to start without its privilege separation folder.
constexpr const char* kPrivilegeSeparationDir = "/run/sshd";

// The command's standard output; empty when it failed.
std::string CommandOutput(const std::string& command) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {};
    std::string output;
    char buffer[512];
    while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    return ::pclose(pipe) == 0 ? output : std::string();
}

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

}  // namespace

std::string CurrentUserName() {
    const passwd* user = ::getpwuid(::geteuid());
    return user ? user->pw_name : "";
}

TSshKeyPair MakeSshKeyPair(const fs::path& folder, const std::string& name) {
    const fs::path key = folder / name;
    const std::string made = CommandOutput(std::string(kKeygen) + " -q -t ed25519 -N '' -C '' -f " +
                                           Quoted(key) + " </dev/null && echo made");
    if (made.empty()) return {};
    // "256 SHA256:... (ED25519)"
    const std::string listed =
        FirstLine(CommandOutput(std::string(kKeygen) + " -l -E sha256 -f " + Quoted(key)));
    const std::size_t start = listed.find(' ') + 1;
    const std::size_t end = listed.find(' ', start);
    if (start == 0 || end == std::string::npos) return {};
    return {key, FirstLine(ReadFile(fs::path(key.string() + ".pub"))),
            listed.substr(start, end - start)};
}

std::string TTestSshServer::WhyUnavailable() {
    for (const char* program : {kSshd, kSftpServer, kKeygen}) {
        if (::access(program, X_OK) != 0)
            return std::string(program) + " is missing (scripts/setup installs openssh-server)";
    }
    if (CurrentUserName().empty()) return "the running user has no name";
    return {};
}

std::string TTestSshServer::KnownHostsLine() const {
    return "[127.0.0.1]:" + std::to_string(Port()) + " " + Host.PublicLine;
}

std::unique_ptr<TTestSshServer> TTestSshServer::Start(std::string& error) {
    std::unique_ptr<TTestSshServer> server(new TTestSshServer);
    if (!server->Launch(error)) return nullptr;
    return server;
}

bool TTestSshServer::Launch(std::string& error) {
    if (const std::string whyNot = WhyUnavailable(); !whyNot.empty()) {
        error = whyNot;
        return false;
    }
    const bool root = ::geteuid() == 0;
    if (root) ::mkdir(kPrivilegeSeparationDir, 0755);
    Host = MakeSshKeyPair(Dir.Path(), "host_key");
    User = MakeSshKeyPair(Dir.Path(), "user_key");
    if (Host.Fingerprint.empty() || User.Fingerprint.empty()) {
        error = "ssh-keygen could not make the keys";
        return false;
    }
    WriteFile(Dir.Path() / "authorized_keys", User.PublicLine + "\n");
    ServerPort = FreePort();
    // As nobody, a directory's mode stops the SFTP server as it stops any user.
    const std::string sftp =
        root ? std::string("/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ") +
                   kSftpServer
             : std::string(kSftpServer);
    const fs::path config = Dir.Path() / "sshd_config";
    WriteFile(config, "Port " + std::to_string(ServerPort) +
                          "\n"
                          "ListenAddress 127.0.0.1\n"
                          "HostKey " +
                          Host.PrivateKey.string() +
                          "\n"
                          "PidFile none\n"
                          "AuthorizedKeysFile " +
                          (Dir.Path() / "authorized_keys").string() +
                          "\n"
                          "StrictModes no\n"
                          "UsePAM no\n"
                          "PermitRootLogin prohibit-password\n"
                          "PasswordAuthentication no\n"
                          "KbdInteractiveAuthentication no\n"
                          "AllowUsers " +
                          CurrentUserName() +
                          "\n"
                          "Subsystem sftp " +
                          sftp +
                          "\n"
                          "LogLevel ERROR\n");
    return Spawn({kSshd, "-D", "-e", "-f", config.string()}, "", false, error) &&
           WaitUntilListening(error);
}

std::string TScriptedSftpServer::WhyUnavailable() {
    if (CommandOutput("/usr/bin/python3 -c 'import paramiko' 2>/dev/null && echo ok").empty())
        return "paramiko is not importable by /usr/bin/python3 (scripts/setup installs "
               "python3-paramiko)";
    return {};
}

std::unique_ptr<TScriptedSftpServer> TScriptedSftpServer::Start(const std::string& scenario,
                                                                const fs::path& hostKey,
                                                                std::string& error) {
    std::unique_ptr<TScriptedSftpServer> server(new TScriptedSftpServer);
    // It prints its port once it listens.
    if (!server->Spawn(
            {"/usr/bin/python3", ORLITH_SCRIPTED_SFTP_SERVER, scenario, hostKey.string()}, "", true,
            error) ||
        !server->ReadPortLine(error)) {
        error = "scripted SFTP server (" + scenario + "): " + error;
        return nullptr;
    }
    return server;
}

}  // namespace orlith::test
