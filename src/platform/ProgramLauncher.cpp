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

// Runs in the grandchild, between fork and exec: async-signal-safe calls only.
[[noreturn]] void ExecDetached(const char* program, char* const* argv, char* const* shellArgv,
                               int highestDescriptor) {
    // Signal handlers and the blocked set are the program's own, not ours.
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &defaultAction, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);

    // Nothing ties it to us: not even our output, which a pipe reader would wait on
    // for as long as the program runs.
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
    ::execve(program, argv, environ);
    // A script without a "#!" line runs under the standard shell, as execvp does it.
    if (errno == ENOEXEC) ::execve("/bin/sh", shellArgv, environ);
    ::_exit(127);
}

void SpawnDetached(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<std::string> argvStrings{program};
    argvStrings.insert(argvStrings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> shellStrings{"/bin/sh"};
    shellStrings.insert(shellStrings.end(), argvStrings.begin(), argvStrings.end());
    // Everything the children need is made before fork: after it, no allocation.
    const std::vector<char*> argv = ArgumentVector(argvStrings);
    const std::vector<char*> shellArgv = ArgumentVector(shellStrings);
    rlimit limit{};
    int highestDescriptor = 1023;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        highestDescriptor = static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 65536)) - 1;

    const pid_t child = ::fork();
    if (child < 0) return;
    if (child == 0) {
        // The child only starts the grandchild and ends, so the program is never our
        // child and leaves no zombie behind.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0) ::_exit(0);
        ExecDetached(program.c_str(), argv.data(), shellArgv.data(), highestDescriptor);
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

void LaunchProgram(const std::string& file, const std::vector<std::string>& arguments) {
    switch (LaunchKindOf(file)) {
        case TLaunchKind::Program:
            SpawnDetached(FindProgram(file), arguments);
            break;
        case TLaunchKind::Document:
            OpenWithDesktop(file);  // a document takes no parameters
            break;
        case TLaunchKind::Nothing:
            break;
    }
}

void OpenWithDesktop(const std::string& target) {
    if (target.empty()) return;
    const std::string opener = FindProgram("xdg-open");
    if (!opener.empty()) SpawnDetached(opener, {target});
}

}  // namespace orlith
