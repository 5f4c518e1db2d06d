/*
 * Starts FTP servers for tests as child processes, each in its own process group and working in
 * its own temporary folder: pyftpdlib, vsftpd, proftpd and pure-ftpd, plus a scripted Python
 * server. Start and StartTls first ask WhyUnavailable whether a kind can run here, then make the
 * served tree readable and call Launch up to kLaunchAttempts times. Launch picks a passive port
 * range, writes configuration and password files into the folder, and Spawn starts the child
 * through SpawnChild. The Python servers report readiness by printing their port on a pipe that
 * ReadPortLine reads, while the daemons get a port chosen by FreePort that WaitUntilListening
 * polls. Stop, also run by the destructor, ends the whole group through EndGroup, and Output
 * collects the logs for error texts.
 */
#include "ftp/TestFtpServers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <thread>

// The process environment, copied into each child by SpawnChild before LD_LIBRARY_PATH is rebuilt.
extern char** environ;

namespace orlith::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Bounds a server's start, a helper run in RunToEnd and the wait for a first printed line; the
// error texts in ReadFirstLine and WaitUntilListening spell out the same 10 s.
constexpr auto kStartBound = std::chrono::seconds(10);
// How long EndGroup waits for the leader to exit after SIGTERM before the group gets SIGKILL.
constexpr auto kTermBound = std::chrono::seconds(3);
// Ports in each passive range: a range starting at 25000 runs to 25019, the last being passive +
// kPassivePorts - 1.
constexpr int kPassivePorts = 20;
// Launch attempts per Start or StartTls call, each with a fresh temporary folder, port and passive
// range.
constexpr int kLaunchAttempts = 3;
// Runs the pyftpdlib scripts, the scripted server and the import probes in WhyUnavailable and
// WhyTlsUnavailable.
constexpr const char* kPython = "/usr/bin/python3";
// The account written into the proftpd and pure-ftpd password files; both pyftpdlib scripts
// hard-code the same name and password.
constexpr const char* kUser = "tester";
// SHA-512 crypt of "secret", so that no hashing tool is needed at run time.
constexpr const char* kPasswordHash =
    "$6$orlithtests$gqHLMmRqV8qJguMftwJ3JaED.DZg2ppnXSoM2m8HDDIWPTa099CyBJwnQ4DjJVnMTfwI3GQvTZZdtp"
    "xP//Ln21";
// The user every server drops to: it exists everywhere and has a home, which vsftpd
// and proftpd insist on for anonymous sessions.
constexpr const char* kRunUser = "daemon";

// Anonymous and "tester" side by side, which pyftpdlib's command line cannot do.
constexpr const char* kPyftpdlibScript = R"(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
root, low, high = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
authorizer = DummyAuthorizer()
authorizer.add_user("tester", "secret", root, perm="elr")
authorizer.add_anonymous(root)
FTPHandler.authorizer = authorizer
FTPHandler.passive_ports = range(low, high + 1)
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
server.serve_forever()
)";

// pyftpdlib's TLS handler (it needs python3-openssl): TLS required on both connections.
constexpr const char* kPyftpdlibTlsScript = R"(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import TLS_FTPHandler
from pyftpdlib.servers import FTPServer
root, low, high, cert, key = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
authorizer = DummyAuthorizer()
authorizer.add_user("tester", "secret", root, perm="elr")
authorizer.add_anonymous(root)
TLS_FTPHandler.authorizer = authorizer
TLS_FTPHandler.passive_ports = range(low, high + 1)
TLS_FTPHandler.certfile = cert
TLS_FTPHandler.keyfile = key
TLS_FTPHandler.tls_control_required = True
TLS_FTPHandler.tls_data_required = True
server = FTPServer(("127.0.0.1", 0), TLS_FTPHandler)
print(server.address[1], flush=True)
server.serve_forever()
)";

// Undoes bash's printf %q, which env.sh's values went through.
std::string Unquote(const std::string& text) {
    std::string out;
    // The quote character that is open, or 0 outside any quotes.
    char quote = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote == '\'') {
            if (c == '\'')
                quote = 0;
            else
                out += c;
        } else if (c == '\\' && i + 1 < text.size()) {
            out += text[++i];
        } else if (quote == '"') {
            if (c == '"')
                quote = 0;
            else
                out += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '$' && i + 1 < text.size() && text[i + 1] == '\'') {
            quote = '\'';
            // Skips the quote after the dollar sign, which the loop would otherwise read as a
            // separate opening quote.
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

// The "export NAME=value" lines that scripts/fetch-test-servers writes into env.sh.
std::map<std::string, std::string> ReadEnvFile(const fs::path& file) {
    // A missing or unreadable file leaves the map empty; a name given twice keeps its last value.
    std::map<std::string, std::string> values;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("export ", 0) != 0) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        // 7 is the length of "export ", so "export ORLITH_VSFTPD=/x" stores the key ORLITH_VSFTPD
        // with the value /x.
        values[line.substr(7, equals - 7)] = Unquote(line.substr(equals + 1));
    }
    return values;
}

fs::path ServersDir() {
    // A non-empty ORLITH_TEST_SERVERS_DIR wins, then the build's default; an empty path makes
    // Setting read env.sh from the working directory.
    if (const char* dir = std::getenv("ORLITH_TEST_SERVERS_DIR"); dir != nullptr && *dir != 0)
        return dir;
#ifdef ORLITH_TEST_SERVERS_DIR_DEFAULT
    return ORLITH_TEST_SERVERS_DIR_DEFAULT;
#else
    return {};
#endif
}

// The environment wins over env.sh, so a shell that sourced it may point elsewhere.
std::string Setting(const std::string& name) {
    // An empty variable counts as unset, so env.sh still supplies that value.
    if (const char* value = std::getenv(name.c_str()); value != nullptr && *value != 0)
        return value;
    // Static: env.sh is read once, on the first lookup that the environment does not answer, and
    // later changes to it are not seen.
    static const std::map<std::string, std::string> fromFile = ReadEnvFile(ServersDir() / "env.sh");
    const auto found = fromFile.find(name);
    return found == fromFile.end() ? std::string() : found->second;
}

bool Executable(const std::string& path) {
    // An empty path, such as an unset setting, counts as not executable.
    return !path.empty() && ::access(path.c_str(), X_OK) == 0;
}

// A system tool, looked for where Debian puts them rather than in the caller's PATH.
std::string InPath(const std::string& name) {
    for (const char* dir : {"/usr/bin", "/bin", "/usr/sbin", "/sbin"}) {
        std::string path = std::string(dir) + "/" + name;
        if (Executable(path)) return path;
    }
    // An empty string when none of the folders has it; callers test for emptiness.
    return {};
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that cannot be opened gives an empty string.
    return text.str();
}

bool WriteFile(const fs::path& file, const std::string& text, fs::perms mode = fs::perms(0644)) {
    {
        // The inner scope closes the stream before the permissions are set.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code ec;
    // The mode is set explicitly so that the umask does not matter, for example 0600 for the
    // password files.
    fs::permissions(file, mode, ec);
    return !ec;
}

// Servers drop to an unprivileged user, whatever umask made the tree.
void MakeReadableByAll(const fs::path& root) {
    std::error_code ec;
    // Adds read bits for everyone, and execute bits on directories so they can be traversed; bits
    // already present are kept and errors are ignored.
    const auto readable = [](const fs::path& path, bool directory) {
        std::error_code ignored;
        const auto add =
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read |
            (directory ? fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec
                       : fs::perms::none);
        fs::permissions(path, add, fs::perm_options::add | fs::perm_options::nofollow, ignored);
    };
    readable(root, true);
    // Iteration stops at the first error; symbolic links are skipped, so nothing they point to is
    // changed.
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_symlink(ec)) continue;
        readable(it->path(), it->is_directory(ec));
    }
}

// Ids and group name of kRunUser, used in the configurations and password lines.
struct TRunUser {
    unsigned Uid = 0;
    unsigned Gid = 0;
    std::string Group;
};

bool FindRunUser(TRunUser& user) {
    const passwd* pw = ::getpwnam(kRunUser);
    if (pw == nullptr) return false;
    const group* gr = ::getgrgid(pw->pw_gid);
    // The group name falls back to the numeric gid as text when the group database has no entry
    // for it.
    user = {pw->pw_uid, pw->pw_gid, gr != nullptr ? gr->gr_name : std::to_string(pw->pw_gid)};
    return true;
}

// A trial bind on the loopback address; the socket is closed at once, so the port can be taken
// again before a server binds it.
bool CanBind(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// The first of kPassivePorts free ports, below the ephemeral range that port 0 draws from.
int FreePassiveRange() {
    // Seeded once per process, so successive calls draw different ranges.
    static std::mt19937 draw{std::random_device{}()};
    // Bases run from 20000 to 31980, so the last port of a range is at most 31999.
    std::uniform_int_distribution<int> base(20'000, 32'000 - kPassivePorts);
    // Up to 200 random ranges are tried, each only if all 20 of its ports bind; -1 when none did.
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int first = base(draw);
        bool free = true;
        for (int port = first; free && port < first + kPassivePorts; ++port) free = CanBind(port);
        if (free) return first;
    }
    return -1;
}

// A successful connect on the loopback address means something listens on port; the connection is
// closed at once.
bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Starts argv in a process group of its own: stdin from /dev/null, stderr (and stdout
// unless stdoutFd is given) appended to logFile.
bool SpawnChild(const std::vector<std::string>& argv, const std::string& libraryPath,
                const std::string& logFile, int stdoutFd, pid_t& pid, std::string& error) {
    // The parent's environment without LD_LIBRARY_PATH, which is put back below with libraryPath
    // in front: libraryPath /a and an old value /b give LD_LIBRARY_PATH=/a:/b.
    std::vector<std::string> env;
    for (char** at = environ; *at != nullptr; ++at) {
        if (std::strncmp(*at, "LD_LIBRARY_PATH=", 16) != 0) env.emplace_back(*at);
    }
    std::string libraries = libraryPath;
    if (const char* old = std::getenv("LD_LIBRARY_PATH"); old != nullptr && *old != 0)
        libraries += (libraries.empty() ? "" : ":") + std::string(old);
    if (!libraries.empty()) env.push_back("LD_LIBRARY_PATH=" + libraries);

    std::vector<char*> args;
    // posix_spawn takes non-const pointers; they point into argv's strings, which outlive the
    // call.
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in order: stdin from /dev/null, then stderr opened for appending, then
    // stdout copied from stdoutFd or from the freshly opened stderr.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                     0644);
    // dup2 clears close-on-exec on the copy, so the write end of the O_CLOEXEC pipe survives exec
    // as stdout.
    posix_spawn_file_actions_adddup2(&actions, stdoutFd >= 0 ? stdoutFd : 2, 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Process group 0 makes the child the leader of a new group whose id is its pid, which lets
    // EndGroup signal it with -pid.
    posix_spawnattr_setflags(
        &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t signals;
    sigemptyset(&signals);
    // The empty mask is handed over before the signals are added, so the child blocks nothing; the
    // same set, filled afterwards, resets those four signals to their default actions.
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (const int sig : {SIGPIPE, SIGTERM, SIGINT, SIGHUP}) sigaddset(&signals, sig);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    // posix_spawn does not search PATH, so argv[0] must name the program by its path.
    const int rc = ::posix_spawn(&pid, args[0], &actions, &attributes, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself rather than setting errno.
    if (rc != 0) {
        error = "cannot start " + argv[0] + ": " + std::strerror(rc);
        pid = -1;
        return false;
    }
    return true;
}

// Ends the process group led by pid, politely first, and reaps the leader.
void EndGroup(pid_t pid) {
    ::kill(-pid, SIGTERM);
    // Polls every 10 ms up to kTermBound; waitpid with WNOHANG returns 0 while the leader runs.
    bool reaped = false;
    for (const auto deadline = Clock::now() + kTermBound; !reaped && Clock::now() < deadline;) {
        reaped = ::waitpid(pid, nullptr, WNOHANG) == pid;
        if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Also the session processes a forking server left behind.
    ::kill(-pid, SIGKILL);
    // A blocking wait only when the leader outlived SIGTERM; SIGKILL was sent to the group either
    // way.
    if (!reaped) ::waitpid(pid, nullptr, 0);
}

// Runs a helper program to its end; its exit status, or -1.
int RunToEnd(const std::vector<std::string>& argv, const std::string& libraryPath,
             const std::string& logFile) {
    pid_t pid = -1;
    std::string error;
    // The helper's stdout and stderr both go to logFile; a failed start gives -1.
    if (!SpawnChild(argv, libraryPath, logFile, -1, pid, error)) return -1;
    int status = 0;
    for (const auto deadline = Clock::now() + kStartBound; Clock::now() < deadline;) {
        // A helper killed by a signal also gives -1.
        if (::waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A helper still running after kStartBound is ended with its group and counts as failed.
    EndGroup(pid);
    return -1;
}

std::string BinaryOf(TServerKind kind) {
    switch (kind) {
        case TServerKind::Pyftpdlib:
            // pyftpdlib runs as a script under Python; the daemons come from settings, and an
            // empty result makes WhyUnavailable report it as not named.
            return kPython;
        case TServerKind::Vsftpd:
            return Setting("ORLITH_VSFTPD");
        case TServerKind::Proftpd:
            return Setting("ORLITH_PROFTPD");
        case TServerKind::PureFtpd:
            return Setting("ORLITH_PUREFTPD");
    }
    return {};
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    // Every line ends in a newline, the last one too.
    for (const auto& line : lines) text += line + "\n";
    return text;
}

std::string VsftpdConfig(const fs::path& dir, int port, const fs::path& root, int passive,
                         bool recursion) {
    return Lines({
        "listen=YES",
        "listen_ipv6=NO",
        "listen_address=127.0.0.1",
        "listen_port=" + std::to_string(port),
        "background=NO",
        "anonymous_enable=YES",
        "local_enable=NO",
        "write_enable=NO",
        "anon_root=" + root.string(),
        "no_anon_password=YES",
        std::string("ftp_username=") + kRunUser,
        "pasv_enable=YES",
        "pasv_address=127.0.0.1",
        "pasv_min_port=" + std::to_string(passive),
        "pasv_max_port=" + std::to_string(passive + kPassivePorts - 1),
        "connect_from_port_20=NO",
        "secure_chroot_dir=" + (dir / "empty").string(),
        "seccomp_sandbox=NO",
        // Without it vsftpd silently ignores -R.
        recursion ? "ls_recurse_enable=YES" : "ls_recurse_enable=NO",
        "xferlog_enable=YES",
        "xferlog_std_format=NO",
        "log_ftp_protocol=YES",
        "vsftpd_log_file=" + (dir / "vsftpd.log").string(),
    });
}

// Anonymous sessions over TLS only, data connections reusing the control session; the
// anonymous password is asked for, so a test can look for it on the wire.
std::string VsftpdTlsConfig(const TServerTls& tls) {
    // Launch appends these lines to VsftpdConfig's output when a TLS setup is given.
    return Lines({
        "ssl_enable=YES",
        "allow_anon_ssl=YES",
        "force_anon_logins_ssl=YES",
        "force_anon_data_ssl=YES",
        "require_ssl_reuse=YES",
        "no_anon_password=NO",
        std::string("implicit_ssl=") + (tls.Implicit ? "YES" : "NO"),
        "rsa_cert_file=" + tls.Certificate.string(),
        "rsa_private_key_file=" + tls.Key.string(),
    });
}

std::string ProftpdConfig(const fs::path& dir, int port, const fs::path& root, int passive,
                          const TRunUser& run) {
    // Logins come from the ftpd.passwd that Launch writes, DefaultRoot chroots them into their
    // home, writes are denied, and the Anonymous block serves root to the names anonymous and ftp;
    // pid, scoreboard and log files stay inside dir.
    const std::string user = kRunUser;
    return Lines({
        "ServerType standalone",
        "ServerName \"Orlith test proftpd\"",
        "DefaultAddress 127.0.0.1",
        "SocketBindTight on",
        "Port " + std::to_string(port),
        "UseIPv6 off",
        "User " + user,
        "Group " + run.Group,
        "Umask 022",
        "PidFile " + (dir / "proftpd.pid").string(),
        "ScoreboardFile " + (dir / "proftpd.scoreboard").string(),
        "DelayTable none",
        "WtmpLog off",
        "UseLastlog off",
        "UseReverseDNS off",
        "SystemLog " + (dir / "proftpd.log").string(),
        "TransferLog none",
        "AuthPAM off",
        "AuthOrder mod_auth_file.c mod_auth_unix.c",
        "AuthUserFile " + (dir / "ftpd.passwd").string(),
        "RequireValidShell off",
        // The host's /etc/ftpusers would refuse every account it names.
        "UseFtpUsers off",
        "PassivePorts " + std::to_string(passive) + " " +
            std::to_string(passive + kPassivePorts - 1),
        "DefaultRoot ~",
        "AllowOverwrite off",
        "<Limit WRITE SITE_CHMOD>",
        "  DenyAll",
        "</Limit>",
        "<Anonymous " + root.string() + ">",
        "  User " + user,
        "  Group " + run.Group,
        "  UserAlias anonymous " + user,
        "  UserAlias ftp " + user,
        "  RequireValidShell off",
        "</Anonymous>",
    });
}

// pure-ftpd takes the anonymous root from the home of the system user "ftp" and from
// nothing else: it runs in a private mount namespace whose /etc/passwd has one.
std::string PasswdWithFtpUser(const fs::path& root, const TRunUser& run) {
    // Copies the system's passwd without its "ftp:" lines and adds one whose home is root, with
    // the run user's uid and gid, so exactly one ftp entry remains.
    std::istringstream system(ReadFile("/etc/passwd"));
    std::string text, line;
    while (std::getline(system, line)) {
        if (line.rfind("ftp:", 0) != 0) text += line + "\n";
    }
    return text + "ftp:x:" + std::to_string(run.Uid) + ":" + std::to_string(run.Gid) +
           ":anonymous FTP:" + root.string() + ":/usr/sbin/nologin\n";
}

}  // namespace

// Names used in error texts; "unknown" for a value outside the listed kinds.
std::string KindName(TServerKind kind) {
    switch (kind) {
        case TServerKind::Pyftpdlib:
            return "pyftpdlib";
        case TServerKind::Vsftpd:
            return "vsftpd";
        case TServerKind::Proftpd:
            return "proftpd";
        case TServerKind::PureFtpd:
            return "pureftpd";
    }
    return "unknown";
}

void WriteScriptedTree(const fs::path& file,
                       const std::map<std::string, std::vector<std::string>>& tree,
                       const std::map<std::string, std::string>& refusals, int cwdDelaySeconds) {
    // Plain names and replies only: nothing in them needs a JSON escape.
    std::string json =
        "{\"delay\": {\"CWD\": " + std::to_string(cwdDelaySeconds) + "}, \"refuse\": {";
    for (const auto& [command, reply] : refusals)
        json += (json.ends_with('{') ? "\"" : ",\"") + command + "\": \"" + reply + "\"";
    json += "}";
    for (const auto& [path, lines] : tree) {
        std::string text;
        // Writes the JSON escapes \r\n, so a path with lines a and b decodes to "a\r\nb\r\n".
        for (const auto& line : lines) text += line + "\\r\\n";
        json += ",\"" + path + "\": \"" + text + "\"";
    }
    WriteFile(file, json + "}");
}

int FreePort() {
    // Binding port 0 lets the kernel pick a free port, read back with getsockname; the socket is
    // closed before the server binds, so the port can be taken meanwhile, which the launch retries
    // cover. -1 on any failure.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

TTempDir::TTempDir() {
    // mkdtemp replaces the XXXXXX in place and creates the folder with mode 0700.
    std::string pattern = (fs::temp_directory_path() / "orlith-ftp-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
        // Root stays empty when mkdtemp fails, which Spawn reports as no temporary folder.
        Root = pattern;
        ::chmod(pattern.c_str(), 0755);
    }
}

TTempDir::~TTempDir() {
    std::error_code ec;
    // Errors while removing are ignored.
    if (!Root.empty()) fs::remove_all(Root, ec);
}

TServerProcess::~TServerProcess() {
    // Ends any running server group and closes the port pipe.
    Stop();
}

std::string TServerProcess::Output() const {
    // The process output plus the vsftpd or proftpd log, whichever exists.
    std::string text = ReadFile(Dir.Path() / "output.log");
    for (const char* log : {"vsftpd.log", "proftpd.log"}) {
        if (fs::exists(Dir.Path() / log)) text += ReadFile(Dir.Path() / log);
    }
    constexpr std::size_t kTail = 4000;
    // Keeps only the last 4000 characters, marked by a leading "...", so error texts stay short.
    return text.size() > kTail ? "..." + text.substr(text.size() - kTail) : text;
}

bool TServerProcess::Spawn(const std::vector<std::string>& argv, const std::string& libraryPath,
                           bool portOnStdout, std::string& error) {
    // An empty path means TTempDir could not make its folder.
    if (Dir.Path().empty()) {
        error = "cannot make a temporary folder";
        return false;
    }
    int fds[2] = {-1, -1};
    // A pipe only when the child prints its port; otherwise fds[1] stays -1 and SpawnChild sends
    // stdout to the log.
    if (portOnStdout && ::pipe2(fds, O_CLOEXEC) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    const bool started =
        SpawnChild(argv, libraryPath, (Dir.Path() / "output.log").string(), fds[1], Pid, error);
    // The parent closes its write end, so a read returns end of file once the child exits, which
    // ReadFirstLine reports as an early end.
    if (fds[1] >= 0) ::close(fds[1]);
    // -1 when no pipe was made, which Stop checks before closing.
    PortPipe = fds[0];
    return started;
}

bool TServerProcess::ReadFirstLine(std::string& line, std::string& error) {
    std::string text;
    // One deadline for all reads; each poll waits only for the milliseconds left.
    const auto deadline = Clock::now() + kStartBound;
    while (text.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd fd{PortPipe, POLLIN, 0};
        char buffer[256];
        // A poll timeout (0) or failure (negative) both end the wait.
        if (left <= 0 || ::poll(&fd, 1, static_cast<int>(left)) <= 0) {
            error = "nothing printed within 10 s: " + Output();
            return false;
        }
        const ssize_t got = ::read(PortPipe, buffer, sizeof buffer);
        if (got <= 0) {
            error = "the process ended before printing its first line: " + Output();
            return false;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    // Anything read after the first newline is dropped.
    line = text.substr(0, text.find('\n'));
    return true;
}

bool TServerProcess::ReadPortLine(std::string& error) {
    std::string line;
    if (!ReadFirstLine(line, error)) return false;
    // atoi gives 0 for text that is not a number, so "2121" gives 2121 and "ready" is rejected.
    ServerPort = std::atoi(line.c_str());
    if (ServerPort <= 0) error = "not a port: " + line;
    return ServerPort > 0;
}

bool TServerProcess::WaitUntilListening(std::string& error) {
    for (const auto deadline = Clock::now() + kStartBound; Clock::now() < deadline;) {
        // The child ended early: it is reaped here, what remains of its group is killed, and Pid
        // is cleared so Stop does not signal a group id that may be reused.
        if (::waitpid(Pid, nullptr, WNOHANG) == Pid) {
            ::kill(-Pid, SIGKILL);
            Pid = -1;
            error = "the server ended at its start: " + Output();
            return false;
        }
        // Polls every 20 ms the port chosen by FreePort before the start.
        if (Accepts(ServerPort)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error = "port " + std::to_string(ServerPort) +
            " did not accept connections within 10 s: " + Output();
    return false;
}

void TServerProcess::Stop() {
    // Safe to call again: Pid and PortPipe are reset, so a second call does nothing.
    if (Pid > 0) EndGroup(Pid);
    Pid = -1;
    if (PortPipe >= 0) ::close(PortPipe);
    PortPipe = -1;
}

bool RealServersRequired() {
    const char* ci = std::getenv("CI");
    // Any non-empty CI variable counts.
    return ci != nullptr && *ci != '\0';
}

std::string TTestFtpServer::WhyUnavailable(TServerKind kind) {
    if (kind == TServerKind::Pyftpdlib) {
        // Static: the import probe runs once per process and its answer is reused; an empty string
        // means available.
        static const std::string reason = [] {
            if (!Executable(kPython)) return std::string(kPython) + " is missing";
            TTempDir dir;
            const int status =
                RunToEnd({kPython, "-c", "import pyftpdlib"}, "", (dir.Path() / "log").string());
            return status == 0 ? std::string()
                               : "pyftpdlib is not importable by " + std::string(kPython);
        }();
        return reason;
    }
    const std::string name = KindName(kind);
    // The daemons are started only when the effective user is root.
    if (::geteuid() != 0) return name + " runs only as root here (it drops to the user daemon)";
    TRunUser run;
    if (!FindRunUser(run)) return std::string("the user ") + kRunUser + " is missing";
    const std::string binary = BinaryOf(kind);
    if (!Executable(binary))
        return name + " not found (" + (binary.empty() ? "not named" : binary) +
               " in ORLITH_TEST_SERVERS_DIR=" + ServersDir().string() +
               "/env.sh); run scripts/fetch-test-servers";
    // pure-ftpd also needs pure-pw to build its user database and unshare for the private
    // /etc/passwd.
    if (kind == TServerKind::PureFtpd) {
        if (!Executable(Setting("ORLITH_PUREPW"))) return "pure-pw not found (ORLITH_PUREPW)";
        if (InPath("unshare").empty()) return "unshare is missing";
    }
    return {};
}

std::string TTestFtpServer::WhyTlsUnavailable(TServerKind kind) {
    // Only pyftpdlib and vsftpd have TLS setups here; the general checks run next.
    if (kind != TServerKind::Pyftpdlib && kind != TServerKind::Vsftpd)
        return KindName(kind) + " is not started with TLS by the tests";
    if (std::string reason = WhyUnavailable(kind); !reason.empty()) return reason;
    if (kind == TServerKind::Pyftpdlib) {
        // Static: the OpenSSL import is probed once per process.
        static const std::string reason = [] {
            TTempDir dir;
            const int status =
                RunToEnd({kPython, "-c", "import OpenSSL"}, "", (dir.Path() / "log").string());
            return status == 0 ? std::string()
                               : "python3-openssl (pyftpdlib's TLS handler) is not importable by " +
                                     std::string(kPython);
        }();
        return reason;
    }
    return {};
}

std::unique_ptr<TTestFtpServer> TTestFtpServer::Start(TServerKind kind, const fs::path& root,
                                                      std::string& error, TServerOptions options) {
    if (const std::string reason = WhyUnavailable(kind); !reason.empty()) {
        error = reason;
        return nullptr;
    }
    // Done once, before any attempt, so every server can read the tree after dropping to kRunUser.
    MakeReadableByAll(root);
    // A port found free can be taken before the server binds it: then try another.
    for (int attempt = 1; attempt <= kLaunchAttempts; ++attempt) {
        // A fresh server per attempt gets its own folder; a failed one is stopped by its
        // destructor, and error keeps the last attempt's message.
        std::unique_ptr<TTestFtpServer> server(new TTestFtpServer);
        if (server->Launch(kind, root, nullptr, error, options)) return server;
    }
    error = KindName(kind) + ": " + error;
    return nullptr;
}

std::unique_ptr<TTestFtpServer> TTestFtpServer::StartTls(TServerKind kind, const fs::path& root,
                                                         const TServerTls& tls,
                                                         std::string& error) {
    if (const std::string reason = WhyTlsUnavailable(kind); !reason.empty()) {
        error = reason;
        return nullptr;
    }
    // Implicit TLS is configured for vsftpd only.
    if (tls.Implicit && kind != TServerKind::Vsftpd) {
        error = KindName(kind) + " is not started with implicit TLS by the tests";
        return nullptr;
    }
    MakeReadableByAll(root);
    for (int attempt = 1; attempt <= kLaunchAttempts; ++attempt) {
        std::unique_ptr<TTestFtpServer> server(new TTestFtpServer);
        if (server->Launch(kind, root, &tls, error)) return server;
    }
    error = KindName(kind) + " with TLS: " + error;
    return nullptr;
}

bool TTestFtpServer::Launch(TServerKind kind, const fs::path& root, const TServerTls* tls,
                            std::string& error, const TServerOptions& options) {
    // Every file of this launch goes into the server's own temporary folder.
    const fs::path& dir = Dir.Path();
    const int passive = FreePassiveRange();
    if (passive < 0) {
        error = "no free passive port range";
        return false;
    }
    if (kind == TServerKind::Pyftpdlib) {
        // pyftpdlib binds port 0 itself and prints the port; the passive range, then the
        // certificate and key for TLS, follow as script arguments.
        std::vector<std::string> argv = {kPython,
                                         "-c",
                                         tls ? kPyftpdlibTlsScript : kPyftpdlibScript,
                                         root.string(),
                                         std::to_string(passive),
                                         std::to_string(passive + kPassivePorts - 1)};
        if (tls) argv.insert(argv.end(), {tls->Certificate.string(), tls->Key.string()});
        return Spawn(argv, "", true, error) && ReadPortLine(error);
    }
    TRunUser run;
    // Its result was already checked by WhyUnavailable in Start and StartTls.
    FindRunUser(run);
    // The daemons are told this port in their configuration or arguments.
    ServerPort = FreePort();
    // Handed to the daemons and to pure-pw as the front of LD_LIBRARY_PATH.
    const std::string libraries = Setting("ORLITH_FTP_LD_LIBRARY_PATH");
    // user:hash:uid:gid::home, shared by proftpd's AuthUserFile, which adds a shell, and pure-pw's
    // text file, which adds "/./" and twelve fields.
    const std::string hashLine = std::string(kUser) + ":" + kPasswordHash + ":" +
                                 std::to_string(run.Uid) + ":" + std::to_string(run.Gid) +
                                 "::" + root.string();
    std::vector<std::string> argv;
    switch (kind) {
        case TServerKind::Vsftpd:
            // vsftpd insists on an empty root-owned folder to chroot into.
            fs::create_directory(dir / "empty");
            ::chmod((dir / "empty").c_str(), 0755);
            // A failed write breaks out with argv empty, which is reported below.
            if (!WriteFile(dir / "vsftpd.conf",
                           VsftpdConfig(dir, ServerPort, root, passive, options.VsftpdRecursion) +
                               (tls ? VsftpdTlsConfig(*tls) : "")))
                break;
            argv = {BinaryOf(kind), (dir / "vsftpd.conf").string()};
            break;
        case TServerKind::Proftpd:
            if (!WriteFile(dir / "ftpd.passwd", hashLine + ":/bin/false\n", fs::perms(0600)) ||
                !WriteFile(dir / "proftpd.conf",
                           ProftpdConfig(dir, ServerPort, root, passive, run)))
                break;
            // -n keeps proftpd in the foreground, so the spawned pid is the server.
            argv = {BinaryOf(kind), "-n", "-q", "-c", (dir / "proftpd.conf").string()};
            break;
        case TServerKind::PureFtpd: {
            // pure-pw's text format: the home ends in "/./" (chroot there), then 12 empty fields.
            if (!WriteFile(dir / "passwd", PasswdWithFtpUser(root, run)) ||
                !WriteFile(dir / "pureftpd.passwd", hashLine + "/./::::::::::::\n",
                           fs::perms(0600)))
                break;
            const std::string database = (dir / "pureftpd.pdb").string();
            // Builds the database pure-ftpd reads through -l puredb:; its output goes to
            // output.log, so the error text shows it.
            if (RunToEnd({Setting("ORLITH_PUREPW"), "mkdb", database, "-f",
                          (dir / "pureftpd.passwd").string()},
                         libraries, (dir / "output.log").string()) != 0) {
                error = "pure-pw mkdb failed: " + Output();
                return false;
            }
            // unshare gives a private mount namespace; the shell binds dir/passwd over
            // /etc/passwd, shift drops that argument, and exec replaces the shell with pure-ftpd,
            // listening at -S and using the passive range given with -p.
            argv = {InPath("unshare"),
                    "--mount",
                    "--",
                    "sh",
                    "-c",
                    "mount --bind \"$1\" /etc/passwd && shift && exec \"$@\"",
                    "sh",
                    (dir / "passwd").string(),
                    BinaryOf(kind),
                    "-S",
                    "127.0.0.1," + std::to_string(ServerPort),
                    "-p",
                    std::to_string(passive) + ":" + std::to_string(passive + kPassivePorts - 1),
                    "-P",
                    "127.0.0.1",
                    "-H",
                    "-A",
                    "-c",
                    "50",
                    "-C",
                    "50",
                    "-f",
                    "none",
                    "-g",
                    (dir / "pure-ftpd.pid").string(),
                    "-l",
                    "puredb:" + database};
            // Added only for a positive option: 5 gives "-L 5:10".
            if (options.PureFtpdListedEntries > 0) {
                argv.push_back("-L");
                argv.push_back(std::to_string(options.PureFtpdListedEntries) + ":10");
            }
            break;
        }
        // Handled and returned above; argv stays empty here.
        case TServerKind::Pyftpdlib:
            break;
    }
    // An empty argv here means a configuration or password file could not be written.
    if (argv.empty()) {
        error = "cannot write the configuration into " + dir.string();
        return false;
    }
    // No pipe: readiness is seen by connecting to ServerPort.
    return Spawn(argv, libraries, false, error) && WaitUntilListening(error);
}

std::unique_ptr<TScriptedFtpServer> TScriptedFtpServer::Start(const std::string& scenario,
                                                              std::string& error,
                                                              const std::string& listingFile,
                                                              const std::string& recordFile,
                                                              const TServerTls* tls) {
    // Port 0 lets the script pick a port, which it prints on stdout.
    std::vector<std::string> argv = {
        kPython, ORLITH_SCRIPTED_FTP_SERVER, "--port", "0", "--scenario", scenario};
    // Each optional file is passed only when named.
    if (!listingFile.empty()) argv.insert(argv.end(), {"--listing-file", listingFile});
    if (!recordFile.empty()) argv.insert(argv.end(), {"--record", recordFile});
    if (tls) {
        argv.insert(argv.end(),
                    {"--tls-cert", tls->Certificate.string(), "--tls-key", tls->Key.string()});
        if (tls->Implicit) argv.push_back("--implicit");
    }
    // The same Spawn and ReadPortLine as pyftpdlib; a failure is prefixed with the scenario name.
    std::unique_ptr<TScriptedFtpServer> server(new TScriptedFtpServer);
    // It prints its port once it listens.
    if (!server->Spawn(argv, "", true, error) || !server->ReadPortLine(error)) {
        error = "scripted server (" + scenario + "): " + error;
        return nullptr;
    }
    return server;
}

}  // namespace orlith::test
