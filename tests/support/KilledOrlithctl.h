#pragma once

// For the durability tests, which name orlithctl and the library that kills it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace orlith::test {

enum class TRun { Completed, Killed, Failed };

// Runs orlithctl; with killAfter set, the process is killed at its killAfter-th
// file-changing call (write, rename, unlink, fsync, ...).
inline TRun Orlithctl(const std::vector<std::string>& args, long killAfter = -1) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (killAfter >= 0) {
            ::setenv("LD_PRELOAD", ORLITH_KILL_AFTER_WRITES_LIBRARY, 1);
            ::setenv("ORLITH_KILL_AFTER_WRITES", std::to_string(killAfter).c_str(), 1);
            ::setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
        }
        std::vector<char*> argv{const_cast<char*>(ORLITHCTL_PATH)};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        ::execv(ORLITHCTL_PATH, argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return TRun::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? TRun::Completed : TRun::Failed;
}

}  // namespace orlith::test
