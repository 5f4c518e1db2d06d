/*
 * Builds the test fixtures that run real OpenSSH programs and the scripted Python SFTP server as
 * child processes: key pairs from ssh-keygen, an sshd whose configuration is written into its own
 * temporary folder, an ssh-agent and the paramiko script. Each Start first checks a WhyUnavailable
 * reason, then spawns the program through the TServerProcess base and waits for it to listen or
 * print its first line. On failure it returns nullptr with error set. Shell commands go through
 * CommandOutput, where an empty result means failure, so commands that print nothing on success
 * end in an echo.
 */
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
constexpr const char* kAgent = "/usr/bin/ssh-agent";
constexpr const char* kUnshare = "/usr/bin/unshare";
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
    // A non-zero exit status throws away all output, which is why quiet commands append "&& echo
    // ..." to give a non-empty result on success.
    return ::pclose(pipe) == 0 ? output : std::string();
}

std::string FirstLine(const std::string& text) {
    // With no newline, find returns npos and substr takes the whole text.
    return text.substr(0, text.find('\n'));
}

// Safe for the test's own words and paths, which hold no quote.
std::string Quoted(const fs::path& path) {
    return "'" + path.string() + "'";
}

// A user id no account of the host has, for the account of the server's namespace.
uid_t UnusedUserId() {
    uid_t id = 61'000;
    while (::getpwuid(id) != nullptr && id < 65'000) ++id;
    return id;
}

// Appended to sshd_config: the password user may log in, with a password only.
std::string PasswordUserConfig() {
    // A Match block applies until the end of sshd_config, so this text must come after every
    // global setting, as Launch appends it.
    return std::string("AllowUsers ") + TTestSshServer::kPasswordUser + "\nMatch User " +
           TTestSshServer::kPasswordUser +
           "\n"
           "    PasswordAuthentication yes\n"
           // The SFTP server of the running user drops to nobody, which only root may do.
           "    ForceCommand internal-sftp\n";
}

}  // namespace

std::string CurrentUserName() {
    const passwd* user = ::getpwuid(::geteuid());
    return user ? user->pw_name : "";
}

TSshKeyPair MakeSshKeyPair(const fs::path& folder, const std::string& name,
                           const std::string& passphrase) {
    const fs::path key = folder / name;
    const std::string made =
        CommandOutput(std::string(kKeygen) + " -q -t ed25519 -N " + Quoted(passphrase) +
                      " -C '' -f " + Quoted(key) + " </dev/null && echo made");
    if (made.empty()) return {};
    // "256 SHA256:... (ED25519)"
    const std::string listed =
        FirstLine(CommandOutput(std::string(kKeygen) + " -l -E sha256 -f " + Quoted(key)));
    // For "256 SHA256:abc (ED25519)", start is 4 and end is 14, the space before "(", which gives
    // "SHA256:abc". With no space at all, npos + 1 wraps to 0, and the check below catches that.
    const std::size_t start = listed.find(' ') + 1;
    const std::size_t end = listed.find(' ', start);
    if (start == 0 || end == std::string::npos) return {};
    // The public line is the first line of the .pub file that ssh-keygen writes beside the private
    // key.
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

std::string TTestSshServer::WhyPasswordUserUnavailable() {
    if (std::string whyNot = WhyUnavailable(); !whyNot.empty()) return whyNot;
    if (::geteuid() != 0) return "an account of its own for sshd needs root";
    // unshare --mount true succeeds only where a private mount namespace can be created.
    if (CommandOutput(std::string(kUnshare) + " --mount true 2>/dev/null && echo ok").empty())
        return "no private mount namespace here (unshare --mount)";
    if (CommandOutput("command -v openssl").empty())
        return "openssl is missing (scripts/setup installs it)";
    return {};
}

void TTestSshServer::Authorize(const TSshKeyPair& key) {
    // Appends to the file that Launch wrote, so keys added here join the user key instead of
    // replacing it.
    WriteFile(Dir.Path() / "authorized_keys",
              ReadFile(Dir.Path() / "authorized_keys") + key.PublicLine + "\n");
}

std::string TTestSshServer::KnownHostsLine() const {
    // A non-default port takes the bracketed [host]:port form in known_hosts.
    return "[127.0.0.1]:" + std::to_string(Port()) + " " + Host.PublicLine;
}

std::unique_ptr<TTestSshServer> TTestSshServer::Start(std::string& error, TSshAccounts accounts) {
    std::unique_ptr<TTestSshServer> server(new TTestSshServer);
    if (!server->Launch(accounts, error)) return nullptr;
    return server;
}

bool TTestSshServer::WritePasswordUser(std::string& error) {
    const std::string hash = FirstLine(
        CommandOutput("printf '%s' " + Quoted(kPassword) + " | openssl passwd -6 -stdin"));
    if (hash.empty()) {
        error = "openssl could not hash the test password";
        return false;
    }
    const fs::path home = Dir.Path() / "home";
    fs::create_directory(home);
    const std::string id = std::to_string(UnusedUserId());
    // With no shadow entry of its own, sshd checks the password against this field.
    WriteFile(Dir.Path() / "passwd", ReadFile("/etc/passwd") + kPasswordUser + ":" + hash + ":" +
                                         id + ":" + id + "::" + home.string() + ":/bin/sh\n");
    return true;
}

bool TTestSshServer::Launch(TSshAccounts accounts, std::string& error) {
    const bool withPasswordUser = accounts == TSshAccounts::PasswordUser;
    // Checked before anything is written, so a host that cannot run the server is left with no
    // half-made files.
    if (const std::string whyNot =
            withPasswordUser ? WhyPasswordUserUnavailable() : WhyUnavailable();
        !whyNot.empty()) {
        error = whyNot;
        return false;
    }
    if (withPasswordUser && !WritePasswordUser(error)) return false;
    const bool root = ::geteuid() == 0;
    // Only root may create this folder; the mkdir result is not checked, so a folder that already
    // exists is fine.
    if (root) ::mkdir(kPrivilegeSeparationDir, 0755);
    Host = MakeSshKeyPair(Dir.Path(), "host_key");
    User = MakeSshKeyPair(Dir.Path(), "user_key");
    if (Host.Fingerprint.empty() || User.Fingerprint.empty()) {
        error = "ssh-keygen could not make the keys";
        return false;
    }
    // Overwrites any earlier file, so the user key is the only authorized key until Authorize adds
    // more.
    WriteFile(Dir.Path() / "authorized_keys", User.PublicLine + "\n");
    ServerPort = FreePort();
    // As nobody, a directory's mode stops the SFTP server as it stops any user.
    const std::string sftp =
        root ? std::string("/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ") +
                   kSftpServer
             : std::string(kSftpServer);
    const fs::path config = Dir.Path() / "sshd_config";
    // StrictModes no lets sshd accept files in the temporary folder whatever their ownership and
    // modes. PermitRootLogin prohibit-password lets a run as root log in by key, while password
    // login stays off except inside the Match block.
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
                          "LogLevel ERROR\n" +
                          (withPasswordUser ? PasswordUserConfig() : ""));
    // -D keeps sshd in the foreground as the spawned child, and -e sends its log to standard
    // error.
    std::vector<std::string> argv = {kSshd, "-D", "-e", "-f", config.string()};
    // The account lives in the server's copy of /etc/passwd, bound over the host's file in
    // a mount namespace of its own: the host's never changes.
    if (withPasswordUser)
        argv.insert(argv.begin(), {kUnshare, "--mount", "--", "/bin/sh", "-c",
                                   "mount --bind \"$1\" /etc/passwd && shift && exec \"$@\"", "sh",
                                   (Dir.Path() / "passwd").string()});
    return Spawn(argv, "", false, error) && WaitUntilListening(error);
}

std::unique_ptr<TTestSshAgent> TTestSshAgent::Start(std::string& error) {
    if (::access(kAgent, X_OK) != 0) {
        error = std::string(kAgent) + " is missing (scripts/setup installs openssh-client)";
        return nullptr;
    }
    std::unique_ptr<TTestSshAgent> agent(new TTestSshAgent);
    // It prints its first line once the socket listens.
    std::string line;
    // -D keeps the agent in the foreground, and -a puts its socket in this process's own folder,
    // where Socket points.
    if (!agent->Spawn({kAgent, "-D", "-a", agent->Socket()}, "", true, error) ||
        !agent->ReadFirstLine(line, error)) {
        // The prefix names the helper that failed, ahead of the text that Spawn or ReadFirstLine
        // put into error.
        error = "ssh-agent: " + error;
        return nullptr;
    }
    return agent;
}

bool TTestSshAgent::Add(const TSshKeyPair& key, std::string& error) {
    // Standard error is folded into the output and input comes from /dev/null; only the trailing
    // echo, run when ssh-add succeeds, makes the output non-empty.
    if (!CommandOutput("SSH_AUTH_SOCK=" + Quoted(Socket()) + " ssh-add -q " +
                       Quoted(key.PrivateKey) + " </dev/null 2>&1 && echo added")
             .empty())
        return true;
    error = "ssh-add could not add " + key.PrivateKey.string();
    return false;
}

std::string TScriptedSftpServer::WhyUnavailable() {
    // Uses the same interpreter path that Start runs the script with.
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
