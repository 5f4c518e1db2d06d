#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "core/Connection.h"
#include "platform/SshSession.h"
#include "platform/TcpSocket.h"
#include "scan/FtpClient.h"
#include "scan/RequestWatchdog.h"

namespace orlith {

struct TSftpLogin {
    std::string Host;
    int Port = kSftpDefaultPort;
    std::string Username;
    // The first given of: the key file, the password, the agent (when SSH_AUTH_SOCK is set).
    std::string KeyFile;
    // With a key file, the passphrase of an encrypted one.
    std::string Password;
    // "SHA256:..." of the one host key trusted beyond the known_hosts file.
    std::string TrustedFingerprint;
    std::string KnownHostsFile;
};

// How far a session got, in the outcome classes of an FTP check.
enum class TSftpFailure { None, NoAnswer, LoginRefused, DirectoryUnreadable, ListFailed };

// An SFTP client for one session at a time: the connection, the host key's check, the
// login and the SFTP channel. Its calls block on the worker thread; each request to the
// server is bounded by the read time-out, the session's start by its deadline; Abort, from
// any thread, cuts every wait short. Failures are read from Failure() and FailureText().
class TSftpClient {
public:
    explicit TSftpClient(TFtpLimits limits = {}) : Limits(limits) {}

    void SetLogin(const TSftpLogin& login) { Login = login; }
    bool Connect();
    // The absolute path of directory, checked to be a directory the session can open.
    bool EnterDirectory(const std::string& directory, std::string& absolute);
    void Disconnect();
    void Abort();
    void ClearAbort() { AbortSignal.Reset(); }

    bool Connected() const { return Ssh != nullptr; }
    TSftpFailure Failure() const { return Failed; }
    const std::string& FailureText() const { return Text; }
    // For the walk: a request bounded as every other of the session. A listing's request
    // tells each entry's bytes to Progress.
    template <typename Request>
    auto Bounded(Request request) {
        WindowStart = std::chrono::steady_clock::now();
        WindowBytes = 0;
        SlowListing = false;
        Watchdog->Arm(Limits.ReadTimeoutMs);
        auto result = request(*Ssh);
        Watchdog->Disarm();
        return result;
    }
    // The next entry is due within the read time-out, and MinListingBytes within each
    // window of ListingRateWindowMs, as for an FTP listing.
    void Progress(std::size_t bytes);
    // Records why the session broke, unless the time-out or an abort is why.
    void Fail(TSftpFailure failure, const std::string& text);

private:
    bool VerifyHostKey();
    bool LogIn();
    std::string Where() const;

    TFtpLimits Limits;
    TSftpLogin Login;
    std::mutex SessionLock;  // Ssh's lifetime against Abort
    std::unique_ptr<TSshSession> Ssh;
    std::unique_ptr<TRequestWatchdog> Watchdog;
    TAbortSignal AbortSignal;
    std::chrono::steady_clock::time_point WindowStart;
    std::size_t WindowBytes = 0;
    // The watchdog's deadline is the rate's, not the read time-out's.
    bool SlowListing = false;
    TSftpFailure Failed = TSftpFailure::None;
    std::string Text;
};

// The fingerprint of the host key a status text says was refused; empty when the text
// names none.
std::string RefusedHostKeyFingerprint(const std::string& statusText);

// The user's known_hosts file: $HOME/.ssh/known_hosts.
std::string UserKnownHostsFile();

}  // namespace orlith
