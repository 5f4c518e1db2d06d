#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Connection.h"
#include "core/TextLines.h"
#include "platform/TcpSocket.h"
#include "platform/TlsChannel.h"
#include "scan/FtpReply.h"

namespace orlith {

struct TFtpLogin {
    std::string Host;
    int Port = 21;
    std::string Username;
    std::string Password;
    // A proxy of the user@site kind: connect to it and log in as "user@host".
    bool UseProxy = false;
    std::string ProxyHost;
    int ProxyPort = 21;
    // Off; explicit: AUTH TLS after the greeting, never falling back to clear text; implicit:
    // TLS from the first byte. Both then protect every data connection (PBSZ 0, PROT P).
    TTlsMode Tls = tmOff;
    // The one server certificate trusted beyond the system's trust store, "AB:CD:...".
    std::string TrustedFingerprint;
};

struct TFtpLimits {
    int ConnectTimeoutMs = 15'000;
    int ReadTimeoutMs = 30'000;
    // From the greeting to the listing's opening reply, however the server trickles.
    int SessionDeadlineMs = 120'000;
    // The listing fails when fewer than MinListingBytes arrived in any window of this length.
    int ListingRateWindowMs = 60'000;
    std::size_t MinListingBytes = 4'096;
    std::size_t MaxListingBytes = std::size_t{1} << 30;
    std::size_t MaxReplyBytes = std::size_t{64} << 10;  // a whole reply, all its lines
    std::size_t MaxReplyLineBytes = std::size_t{64} << 10;
    std::size_t MaxReplyLines = 10'000;
    std::size_t ReplyTextWidth = 4'096;
};

// An FTP client for one session at a time: login, CWD, a passive LIST, in clear text or
// over TLS (FtpTls.h has the texts of its failures). Its calls block on the worker thread;
// Abort, from any thread, cuts every wait short. Failures are read from Connected() and
// the last reply, never thrown.
class TFtpClient {
public:
    explicit TFtpClient(TFtpLimits limits = {}) : Limits(limits) {}
    ~TFtpClient();

    void SetLogin(const TFtpLogin& login) { Login = login; }
    const TFtpLogin& GetLogin() const { return Login; }

    // Greeting 220, USER (and PASS on 331), TYPE A, SYST. With TLS: the handshake first
    // (implicit) or AUTH TLS after the greeting (explicit), PBSZ 0 and PROT P after the login.
    bool Connect();
    bool ChangeDir(const std::string& directory);
    // PWD: the quoted path of reply 257, its doubled quotes made single.
    bool CurrentDir(std::string& directory);
    // LIST with an option argument over a passive data connection; lines without ends.
    // maxBytes, when below the limit, bounds this one listing; ListingCut tells it was hit.
    bool List(const std::string& option, TTextLines& lines,
              std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
    bool ListingCut() const { return HitByteLimit; }
    // Whether the last List got as far as the server's answer to LIST itself.
    bool ListAnswered() const { return ListCommandAnswered; }
    // Gives the next listing of the session the time the first one had to start.
    void RenewListingDeadline();
    void Disconnect();

    void Abort();
    // Called before a new session, so an abort of the last one does not hit it.
    void ClearAbort() { AbortSignal.Reset(); }

    bool Connected() const { return IsConnected; }
    int LastReplyCode() const { return Last.Code; }
    void SetLastReplyCode(int code) { Last.Code = code; }
    const TFtpReply& LastReply() const { return Last; }
    // The fingerprint of the certificate the last session refused; empty when none was.
    const std::string& RefusedCertificate() const { return RefusedFingerprint; }
    // Why the last session's connection could not be made, in the system's words ("Connection
    // refused"), with the host and port tried; empty when it was made.
    const std::string& ConnectionFailure() const { return ConnectFailure; }
    // Whether the last listing's data connection resumed the control connection's TLS session.
    bool ListingResumedSession() const { return DataResumed; }

private:
    bool Send(const std::string& command);
    bool ReadReply();
    // Every reply read from now on must be complete by this time.
    void SetReplyDeadline(int fromNowMs, std::string reason);
    bool Command(const std::string& command) { return Send(command) && ReadReply(); }
    bool OpenDataConnection(TTlsChannel& data);
    bool ReadListing(TTlsChannel& data, std::string& text, std::size_t maxBytes);
    // AUTH TLS and the handshake; false (the session dropped) when either fails.
    bool RequestTls();
    // PBSZ 0 and PROT P; false (the session dropped) unless both are accepted.
    bool ProtectDataConnections();
    // The handshake on channel, resuming resume's session when given, within timeoutMs;
    // false, with the reason as the last reply, when it fails.
    bool StartTls(TTlsChannel& channel, const TTlsChannel* resume, int timeoutMs);
    void QuitAndDrop();
    // Drops the control connection after a failed send or receive, saying why.
    void LoseControlConnection(TIoResult result);
    void Refuse(const std::string& reason);
    void Drop();

    TFtpLimits Limits;
    TFtpLogin Login;
    TAbortSignal AbortSignal;
    std::mutex ControlLock;  // the control socket's lifetime against Abort
    TTlsChannel Control;
    std::shared_ptr<TTlsContext> Tls;  // the session's, while it uses TLS
    std::string RefusedFingerprint;
    std::string ConnectFailure;
    bool DataResumed = false;
    TLineSplitter Lines{0};
    std::chrono::steady_clock::time_point ReplyDeadline;
    std::string DeadlineReason;
    std::atomic<bool> IsConnected{false};
    TFtpReply Last;
    bool HitByteLimit = false;
    bool ListCommandAnswered = false;
};

}  // namespace orlith
