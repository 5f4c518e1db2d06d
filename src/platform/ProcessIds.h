#pragma once

namespace orlith {

// Process IDs, to name files that belong to one running process.
int CurrentProcessId();
// False once the process has ended; a process of another user still counts as running.
bool ProcessIsRunning(int pid);

}  // namespace orlith
