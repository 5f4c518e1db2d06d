#include "platform/ProgramLauncher.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <utility>

#include "platform/FileEntries.h"

extern char** environ;

namespace orlith {
namespace {

bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// A path, or a bare name of a program in the current folder, as it stands; other bare
// names are searched on PATH, where an empty entry stands for the current folder.
std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos || IsExecutableFile(name)) return name;
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = folders.substr(start, end - start);
        std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

std::vector<char*> ArgumentVector(std::vector<std::string>& strings) {
    std::vector<char*> vector;
    vector.reserve(strings.size() + 1);
    for (std::string& s : strings) vector.push_back(s.data());
    vector.push_back(nullptr);
    return vector;
}

// How long a file handed to the program is kept at most.
constexpr int kKeepSeconds = 60;
constexpr timespec kKeeperPoll{0, 100'000'000};

// The environment with the additions replacing variables of the same names.
std::vector<std::string> EnvironmentWith(const TEnvironmentAdditions& additions) {
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view variable(*entry);
        const bool replaced = std::ranges::any_of(additions, [&](const auto& addition) {
            return variable.starts_with(addition.first + "=");
        });
        if (!replaced) variables.emplace_back(variable);
    }
    for (const auto& [name, value] : additions) {
        std::string variable = name;
        variable += '=';
        variable += value;
        variables.push_back(std::move(variable));
    }
    return variables;
}

// Everything the children need, made before fork: after it, no allocation.
struct TSpawn {
    const char* Program;
    char* const* Argv;
    char* const* ShellArgv;
    char* const* Envp;
    const char* RemoveAfter;  // null when no file waits for the program
    int HighestDescriptor;
};

// In the child, between fork and exec: async-signal-safe calls only. Signal handlers and
// the blocked set become the program's own, and nothing ties it to us: not even our
// output, which a pipe reader would wait on for as long as the program runs.
void DetachFromUs(int highestDescriptor) {
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &defaultAction, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            if (null != fd) ::dup2(null, fd);
        if (null > STDERR_FILENO) ::close(null);
    }
    // Descriptors opened without O_CLOEXEC (sockets, a lock) must not outlive us in it.
    if (::close_range(STDERR_FILENO + 1, ~0U, 0) != 0) {
        for (int fd = STDERR_FILENO + 1; fd <= highestDescriptor; ++fd) ::close(fd);
    }
}

[[noreturn]] void Exec(const TSpawn& spawn) {
    ::execve(spawn.Program, spawn.Argv, spawn.Envp);
    // A script without a "#!" line runs under the standard shell, as execvp does it.
    if (errno == ENOEXEC) ::execve("/bin/sh", spawn.ShellArgv, spawn.Envp);
    ::_exit(127);
}

// Starts the program and removes the file once it has ended, or when its time is up.
[[noreturn]] void KeepFileWhileRunning(const TSpawn& spawn) {
    const pid_t program = ::fork();
    if (program == 0) Exec(spawn);
    for (int polls = 0; program > 0 && polls < kKeepSeconds * 10; ++polls) {
        if (::waitpid(program, nullptr, WNOHANG) == program) break;
        ::nanosleep(&kKeeperPoll, nullptr);
    }
    ::unlink(spawn.RemoveAfter);
    ::_exit(0);
}

void SpawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const TLaunchExtras& extras = {}) {
    std::vector<std::string> argvStrings{program};
    argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> shellStrings{"/bin/sh"};
    shellStrings.insert(shellStrings.end(), argvStrings.begin(), argvStrings.end());
    std::vector<std::string> envStrings = EnvironmentWith(extras.Environment);
    const std::vector<char*> argv = ArgumentVector(argvStrings);
    const std::vector<char*> shellArgv = ArgumentVector(shellStrings);
    const std::vector<char*> envp = ArgumentVector(envStrings);
    rlimit limit{};
    int highestDescriptor = 1023;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        highestDescriptor = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 65536)) - 1;
    const TSpawn spawn{program.c_str(),
                       argv.data(),
                       shellArgv.data(),
                       envp.data(),
                       extras.RemoveAfter.empty() ? nullptr : extras.RemoveAfter.c_str(),
                       highestDescriptor};

    const pid_t child = ::fork();
    if (child < 0) {
        if (spawn.RemoveAfter != nullptr) ::unlink(spawn.RemoveAfter);
        return;
    }
    if (child == 0) {
        // The child only starts the grandchild and ends, so the program (or the keeper of
        // its file) is never our child and leaves no zombie behind.
        ::setsid();
        DetachFromUs(spawn.HighestDescriptor);
        const pid_t grandchild = ::fork();
        if (grandchild != 0) ::_exit(0);
        if (spawn.RemoveAfter != nullptr) KeepFileWhileRunning(spawn);
        Exec(spawn);
    }
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

TLaunchKind LaunchKindOf(const std::string& file) {
    if (file.empty()) return TLaunchKind::Nothing;
    const std::string program = FindProgram(file);
    if (!program.empty() && IsExecutableFile(program)) return TLaunchKind::Program;
    return FileExists(file) ? TLaunchKind::Document : TLaunchKind::Nothing;
}

void LaunchProgram(const std::string& file, const std::vector<std::string>& arguments,
                   const TLaunchExtras& extras) {
    if (LaunchKindOf(file) == TLaunchKind::Program) {
        SpawnDetached(FindProgram(file), arguments, extras);
        return;
    }
    if (!extras.RemoveAfter.empty()) RemoveFile(extras.RemoveAfter);
    // A document takes no parameters.
    if (LaunchKindOf(file) == TLaunchKind::Document) OpenWithDesktop(file);
}

void OpenWithDesktop(const std::string& target) {
    if (target.empty()) return;
    const std::string opener = FindProgram("xdg-open");
    if (!opener.empty()) SpawnDetached(opener, {target});
}

}  // namespace orlith
