/*
 * Provides the TCP transport over non-blocking sockets whose every wait goes through
 * WaitForSocket. That function polls the socket together with a TAbortSignal's eventfd, so another
 * thread can wake any wait by raising the signal. Connect resolves a host and tries its addresses
 * in turn. SendAll and Receive retry on EINTR and wait on EAGAIN. TTcpSocket owns its descriptor
 * and gives it up only by move or Release.
 */
#include "platform/TcpSocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "platform/SystemError.h"

namespace orlith {

TIoResult WaitForSocket(int fd, short events, int timeoutMs, const TAbortSignal& abort) {
    using Clock = std::chrono::steady_clock;
    // The deadline spans the whole wait, so retries after EINTR poll only for the time left
    // instead of starting over.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd fds[2] = {{fd, events, 0}, {abort.Descriptor(), POLLIN, 0}};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // A timeoutMs of 0 or less times out at once without polling.
        if (left <= 0) return TIoResult::TimedOut;
        const int ready = ::poll(fds, 2, static_cast<int>(left));
        if (ready < 0) {
            if (errno == EINTR) continue;
            return TIoResult::Failed;
        }
        // The abort is checked first, so when both descriptors are ready the abort wins.
        if (fds[1].revents != 0) return TIoResult::Aborted;
        // POLLERR and POLLHUP also set revents and count as ready; the following send, recv or
        // SO_ERROR then reports the failure.
        if (fds[0].revents != 0) return TIoResult::Ok;
    }
}

// Raise adds 1 to the eventfd counter, which keeps it readable until Reset reads the counter back
// to 0.
TAbortSignal::TAbortSignal() : Fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
TAbortSignal::~TAbortSignal() {
    if (Fd >= 0) ::close(Fd);
}

void TAbortSignal::Raise() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(Fd, &one, sizeof one);
}

void TAbortSignal::Reset() {
    std::uint64_t value = 0;
    // Reading an eventfd returns and clears the whole count, so one Reset undoes any number of
    // Raises; on an unraised signal the non-blocking read fails with EAGAIN and changes nothing.
    [[maybe_unused]] const auto read = ::read(Fd, &value, sizeof value);
}

bool TAbortSignal::Raised() const {
    pollfd fd{Fd, POLLIN, 0};
    // A zero timeout makes this a check that never waits.
    return ::poll(&fd, 1, 0) > 0;
}

TSocketAddress TSocketAddress::WithPort(int port) const {
    TSocketAddress copy = *this;
    // Any family other than AF_INET6 is written as sockaddr_in.
    if (Family() == AF_INET6) {
        reinterpret_cast<sockaddr_in6*>(&copy.Storage)->sin6_port =
            htons(static_cast<std::uint16_t>(port));
    } else {
        reinterpret_cast<sockaddr_in*>(&copy.Storage)->sin_port =
            htons(static_cast<std::uint16_t>(port));
    }
    return copy;
}

TTcpSocket::TTcpSocket(TTcpSocket&& other) noexcept : Fd(other.Fd) {
    other.Fd = -1;
}

TTcpSocket& TTcpSocket::operator=(TTcpSocket&& other) noexcept {
    if (this != &other) {
        Close();
        Fd = other.Fd;
        other.Fd = -1;
    }
    return *this;
}

TTcpSocket::~TTcpSocket() {
    Close();
}

TIoResult TTcpSocket::Connect(const std::string& host, int port, int timeoutMs,
                              const TAbortSignal& abort, TTcpSocket& socket, std::string& error) {
    addrinfo hints{};
    // With AF_UNSPEC and the port as service, getaddrinfo yields IPv4 and IPv6 addresses with the
    // port already set.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (const int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &found); rc != 0) {
        error = ::gai_strerror(rc);
        return TIoResult::Failed;
    }
    TIoResult result = TIoResult::Failed;
    // A failure or time-out moves on to the next address, and each one overwrites result and
    // error, so the last address's reason is returned; an abort stops at once.
    for (const addrinfo* at = found; at != nullptr; at = at->ai_next) {
        TSocketAddress address;
        std::memcpy(&address.Storage, at->ai_addr, at->ai_addrlen);
        address.Length = at->ai_addrlen;
        result = Connect(address, timeoutMs, abort, socket, error);
        if (result == TIoResult::Ok || result == TIoResult::Aborted) break;
    }
    ::freeaddrinfo(found);
    return result;
}

TIoResult TTcpSocket::Connect(const TSocketAddress& address, int timeoutMs,
                              const TAbortSignal& abort, TTcpSocket& socket, std::string& error) {
    // candidate closes its descriptor on every early return; socket is assigned only on success.
    TTcpSocket candidate(::socket(address.Family(), SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!candidate.IsOpen()) {
        error = SystemErrorText(errno);
        return TIoResult::Failed;
    }
    if (::connect(candidate.Fd, reinterpret_cast<const sockaddr*>(&address.Storage),
                  address.Length) != 0) {
        // A non-blocking connect normally returns EINPROGRESS; completion shows as writability,
        // and its outcome is read from SO_ERROR.
        if (errno != EINPROGRESS) {
            error = SystemErrorText(errno);
            return TIoResult::Failed;
        }
        const TIoResult waited = WaitForSocket(candidate.Fd, POLLOUT, timeoutMs, abort);
        if (waited != TIoResult::Ok) {
            error = waited == TIoResult::TimedOut ? "Connection timed out" : "Connection aborted";
            return waited;
        }
        int status = 0;
        socklen_t length = sizeof status;
        ::getsockopt(candidate.Fd, SOL_SOCKET, SO_ERROR, &status, &length);
        if (status != 0) {
            error = SystemErrorText(status);
            return TIoResult::Failed;
        }
    }
    const int on = 1;
    ::setsockopt(candidate.Fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    socket = std::move(candidate);
    return TIoResult::Ok;
}

TIoResult TTcpSocket::SendAll(std::string_view data, int timeoutMs, const TAbortSignal& abort) {
    while (!data.empty()) {
        // A peer that keeps the pipe full must not keep an abort waiting.
        if (abort.Raised()) return TIoResult::Aborted;
        // MSG_NOSIGNAL turns a write to a vanished peer into EPIPE instead of SIGPIPE, which ends
        // in Failed.
        const ssize_t sent = ::send(Fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            data.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // timeoutMs bounds each stall, not the whole send: any progress restarts the wait.
            if (const TIoResult waited = WaitForSocket(Fd, POLLOUT, timeoutMs, abort);
                waited != TIoResult::Ok)
                return waited;
            continue;
        }
        return TIoResult::Failed;
    }
    return TIoResult::Ok;
}

TIoResult TTcpSocket::Receive(char* buffer, std::size_t capacity, std::size_t& received,
                              int timeoutMs, const TAbortSignal& abort) {
    received = 0;
    for (;;) {
        if (abort.Raised()) return TIoResult::Aborted;
        // Returns as soon as any bytes arrive, however few; 0 means the peer ended the stream.
        const ssize_t got = ::recv(Fd, buffer, capacity, 0);
        if (got > 0) {
            received = static_cast<std::size_t>(got);
            return TIoResult::Ok;
        }
        if (got == 0) return TIoResult::Closed;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return TIoResult::Failed;
        if (const TIoResult waited = WaitForSocket(Fd, POLLIN, timeoutMs, abort);
            waited != TIoResult::Ok)
            return waited;
    }
}

void TTcpSocket::SendNow(std::string_view data) {
    // MSG_DONTWAIT keeps it from blocking; a partial or failed send is dropped silently.
    if (IsOpen()) [[maybe_unused]]
        const auto sent = ::send(Fd, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void TTcpSocket::Shutdown() {
    if (IsOpen()) ::shutdown(Fd, SHUT_RDWR);
}

void TTcpSocket::Close() {
    // Fd becomes -1 even if it already was, so repeated calls and a destructor after a move do
    // nothing.
    if (IsOpen()) ::close(Fd);
    Fd = -1;
}

TSocketAddress TTcpSocket::PeerAddress() const {
    TSocketAddress address;
    address.Length = sizeof address.Storage;
    // A Length of 0 marks an unknown peer, such as on an unconnected or closed socket.
    if (::getpeername(Fd, reinterpret_cast<sockaddr*>(&address.Storage), &address.Length) != 0)
        address.Length = 0;
    return address;
}

}  // namespace orlith
