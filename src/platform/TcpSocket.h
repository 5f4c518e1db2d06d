#pragma once

#include <sys/socket.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orlith {

enum class TIoResult { Ok, Closed, TimedOut, Aborted, Failed };

// Wakes every wait of the sockets that share it, from any thread; stays raised until reset.
class TAbortSignal {
public:
    TAbortSignal();
    ~TAbortSignal();
    TAbortSignal(const TAbortSignal&) = delete;
    TAbortSignal& operator=(const TAbortSignal&) = delete;

    void Raise();
    void Reset();
    bool Raised() const;
    int Descriptor() const { return Fd; }

private:
    int Fd;
};

struct TSocketAddress {
    sockaddr_storage Storage{};
    socklen_t Length = 0;

    int Family() const { return Storage.ss_family; }
    bool IsIPv6() const { return Storage.ss_family == AF_INET6; }
    TSocketAddress WithPort(int port) const;
};

// Waits until fd is ready for events (POLLIN, POLLOUT), the abort signal is raised or
// timeoutMs are up.
TIoResult WaitForSocket(int fd, short events, int timeoutMs, const TAbortSignal& abort);

// A blocking TCP stream whose every wait is bounded by a time-out and cut short by the
// abort signal.
class TTcpSocket {
public:
    TTcpSocket() = default;
    TTcpSocket(TTcpSocket&& other) noexcept;
    TTcpSocket& operator=(TTcpSocket&& other) noexcept;
    ~TTcpSocket();

    // Tries each address of host in turn.
    static TIoResult Connect(const std::string& host, int port, int timeoutMs,
                             const TAbortSignal& abort, TTcpSocket& socket, std::string& error);
    static TIoResult Connect(const TSocketAddress& address, int timeoutMs,
                             const TAbortSignal& abort, TTcpSocket& socket, std::string& error);

    bool IsOpen() const { return Fd >= 0; }
    // For a layer over the stream (TLS) that reads and writes the descriptor itself.
    int Descriptor() const { return Fd; }
    TIoResult SendAll(std::string_view data, int timeoutMs, const TAbortSignal& abort);
    // Waits up to timeoutMs for data, then takes what is there (at most capacity bytes).
    TIoResult Receive(char* buffer, std::size_t capacity, std::size_t& received, int timeoutMs,
                      const TAbortSignal& abort);
    // Best effort, never blocks: for a last word before the connection is cut.
    void SendNow(std::string_view data);
    void Shutdown();
    void Close();
    // Hands the descriptor over to a layer that closes it itself.
    int Release() { return std::exchange(Fd, -1); }
    TSocketAddress PeerAddress() const;

private:
    explicit TTcpSocket(int fd) : Fd(fd) {}
    int Fd = -1;
};

}  // namespace orlith
