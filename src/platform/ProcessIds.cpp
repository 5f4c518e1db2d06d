/*
 * Process IDs from getpid, and a kill probe with signal 0.
 */
#include "platform/ProcessIds.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace orlith {

int CurrentProcessId() {
    return static_cast<int>(::getpid());
}

bool ProcessIsRunning(int pid) {
    // Any error but ESRCH, such as EPERM, means the process exists.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH);
}

}  // namespace orlith
