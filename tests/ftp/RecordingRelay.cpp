/*
 * A single relay thread accepts connections on a kernel-chosen loopback port and forwards each
 * one, in both directions, to the server port given at construction. Every byte is appended to
 * ClientBytes or ServerBytes under Lock before it is forwarded. A pipe is the stop signal: the
 * destructor writes a byte to it, which wakes whichever poll the thread is in, in Run or in Relay,
 * and then joins the thread. If any setup step fails, the constructor returns early, no thread
 * starts, and ListenPort stays 0.
 */
#include "ftp/RecordingRelay.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace orlith::test {
namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    return address;
}

}  // namespace

TRecordingRelay::TRecordingRelay(int serverPort) : ServerPort(serverPort) {
    // The pipe is made first so the stop signal exists before any thread can poll it. If it fails,
    // both ends stay -1 and nothing else is set up.
    if (::pipe2(StopPipe, O_CLOEXEC) != 0) return;
    Listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Port 0 lets the kernel pick a free port, and getsockname reads that port back into address.
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (Listener < 0 ||
        ::bind(Listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(Listener, 4) != 0 ||
        ::getsockname(Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    ListenPort = ntohs(address.sin_port);
    Thread = std::thread([this] { Run(); });
}

TRecordingRelay::~TRecordingRelay() {
    if (StopPipe[1] >= 0) [[maybe_unused]]
        const auto written = ::write(StopPipe[1], "x", 1);
    if (Thread.joinable()) Thread.join();
    for (const int fd : {Listener, StopPipe[0], StopPipe[1]})
        if (fd >= 0) ::close(fd);
}

std::string TRecordingRelay::FromClient() const {
    std::lock_guard lock(Lock);
    return ClientBytes;
}

std::string TRecordingRelay::FromServer() const {
    std::lock_guard lock(Lock);
    return ServerBytes;
}

void TRecordingRelay::Run() {
    for (;;) {
        pollfd fds[2] = {{Listener, POLLIN, 0}, {StopPipe[0], POLLIN, 0}};
        // A failed poll, such as one interrupted by a signal, is simply retried.
        if (::poll(fds, 2, -1) < 0) continue;
        // Stop is checked before accept, so no pending connection is taken once the destructor has
        // signalled.
        if (fds[1].revents != 0) return;
        const int client = ::accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        // Connections are served one after another, because the next accept waits until Relay
        // returns.
        Relay(client);
        ::close(client);
    }
}

void TRecordingRelay::Relay(int client) {
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = Loopback(ServerPort);
    if (server < 0 ||
        ::connect(server, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        // If the server cannot be reached, Run closes the client at once and nothing is recorded.
        if (server >= 0) ::close(server);
        return;
    }
    char buffer[16 * 1024];
    for (bool open = true; open;) {
        pollfd fds[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {StopPipe[0], POLLIN, 0}};
        if (::poll(fds, 3, -1) < 0) continue;
        // The stop byte is never read, so it stays readable and also ends Run's loop after Relay
        // returns.
        if (fds[2].revents != 0) break;
        for (int side = 0; side < 2 && open; ++side) {
            if (fds[side].revents == 0) continue;
            // A return of zero means that side closed. Either side closing or failing ends the
            // relay for both.
            const ssize_t got = ::recv(fds[side].fd, buffer, sizeof buffer, 0);
            if (got <= 0) {
                open = false;
                break;
            }
            {
                // Bytes are recorded before they are sent, so if a send fails the record can hold
                // bytes the peer never received.
                std::lock_guard lock(Lock);
                (side == 0 ? ClientBytes : ServerBytes)
                    .append(buffer, static_cast<std::size_t>(got));
            }
            const int to = side == 0 ? server : client;
            for (ssize_t sent = 0; sent < got;) {
                const ssize_t now =
                    ::send(to, buffer + sent, static_cast<std::size_t>(got - sent), MSG_NOSIGNAL);
                if (now <= 0) {
                    open = false;
                    break;
                }
                sent += now;
            }
        }
    }
    ::close(server);
}

}  // namespace orlith::test
