#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace orlith {

class TCheckCycle;

// The one worker: idle until a check is requested, then runs the FTP session and hands
// every step that touches the program's state to the main thread, waiting for each.
class TFTPThread {
public:
    explicit TFTPThread(TCheckCycle& cycle);
    // Asks the loop to end; Join waits for it.
    void Terminate();
    bool Finished() const { return HasFinished; }
    void Join();

    void RequestCheck();
    bool Busy() const { return IsBusy; }

private:
    void Execute();
    void RunSession();
    void RunSftpSession();
    template <typename Step>
    void RunOnMain(Step step);

    TCheckCycle& Cycle;
    std::atomic<bool> IsBusy{false};
    std::atomic<bool> Terminated{false};
    std::atomic<bool> HasFinished{false};
    std::mutex WakeLock;
    std::condition_variable Wake;
    std::thread Thread;
};

}  // namespace orlith
