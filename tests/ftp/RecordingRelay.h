#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace orlith::test {

// A loopback relay in front of a server's port that keeps every byte it passes, for tests
// that look at what crossed the wire: a client connects to Port() instead of the server.
// One connection at a time, relayed until either side closes; then the next is taken.
class TRecordingRelay {
public:
    explicit TRecordingRelay(int serverPort);
    ~TRecordingRelay();
    TRecordingRelay(const TRecordingRelay&) = delete;
    TRecordingRelay& operator=(const TRecordingRelay&) = delete;

    // 0 when the relay could not listen.
    int Port() const { return ListenPort; }
    // What the clients sent, and what the server sent, so far.
    std::string FromClient() const;
    std::string FromServer() const;

private:
    void Run();
    void Relay(int client);

    int ServerPort;
    int Listener = -1;
    int ListenPort = 0;
    int StopPipe[2] = {-1, -1};
    mutable std::mutex Lock;
    std::string ClientBytes, ServerBytes;
    std::thread Thread;
};

}  // namespace orlith::test
