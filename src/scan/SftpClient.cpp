/*
 * Runs one SFTP session on the worker thread in a fixed order: a TCP connection, the SSH
 * handshake, the host key's check, the login and the SFTP channel. Credentials go out only after
 * the key is trusted. A TRequestWatchdog bounds every wait, and its cut takes SessionLock and cuts
 * Ssh, as Abort does from any thread, so a blocked library call returns. Bounded arms it for each
 * request, and Progress moves its deadline while a listing streams in. Each failure goes through
 * Fail, which sets the failure class and puts an abort's or a time-out's explanation before the
 * library's words.
 */
#include "scan/SftpClient.h"

#include <algorithm>
#include <cstdlib>

#include "core/ProtocolFields.h"
#include "core/Text.h"
#include "core/Translation.h"

namespace orlith {
namespace {

// Room for a host key's refusal with the server's own words in it.
constexpr std::size_t kMaxFailureTextBytes = 1'024;

std::string Seconds(int milliseconds) {
    // Rounds up to whole seconds: 1 ms gives "1", 1000 gives "1", 1001 gives "2".
    return std::to_string((milliseconds + 999) / 1000);
}

constexpr std::string_view kSha256Mark = "SHA256:";
// "SHA256:" and 43 characters of base64.
constexpr std::size_t kSshFingerprintLength = 50;

}  // namespace

// Found by its own form, so that the status text may be in any language.
std::string RefusedHostKeyFingerprint(const std::string& statusText) {
    // Every "SHA256:" in the text is tried, the next search starting one byte on, and the first
    // 50-byte piece that normalizes wins.
    for (std::size_t at = statusText.find(kSha256Mark); at != std::string::npos;
         at = statusText.find(kSha256Mark, at + 1)) {
        if (auto fingerprint =
                NormalizeSshFingerprint(statusText.substr(at, kSshFingerprintLength)))
            return *fingerprint;
    }
    return {};
}

std::string UserKnownHostsFile() {
    const char* home = std::getenv("HOME");
    // With HOME unset the path starts at the root: "/.ssh/known_hosts".
    return std::string(home ? home : "") + "/.ssh/known_hosts";
}

std::string TSftpClient::Where() const {
    return Login.Host + ":" + std::to_string(Login.Port);
}

void TSftpClient::Fail(TSftpFailure failure, const std::string& text) {
    // The class is always recorded; only the text depends on the cause. An abort comes first, then
    // an expiry, which reads as a slow listing when the rate's window set the deadline. The
    // watchdog is null before Connect has made one, so a TCP failure keeps its own text.
    Failed = failure;
    if (AbortSignal.Raised()) {
        Text = ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts", "The check was aborted."));
    } else if (Watchdog && Watchdog->Expired() && SlowListing) {
        Text = ComposeStatus(
            QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                              "The SFTP server at %1 sent fewer than %2 bytes of "
                              "listing in %3 seconds."),
            {Where(), std::to_string(Limits.MinListingBytes), Seconds(Limits.ListingRateWindowMs)});
    } else if (Watchdog && Watchdog->Expired()) {
        Text = ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                               "The SFTP server at %1 did not answer within %2 "
                                               "seconds."),
                             {Where(), Seconds(Limits.ReadTimeoutMs)});
    } else {
        // Other causes keep the given text, collapsed and bounded by kMaxFailureTextBytes.
        Text = CutAtCharacter(CollapseReplyText(text), kMaxFailureTextBytes);
    }
}

void TSftpClient::Progress(std::size_t bytes) {
    const auto now = std::chrono::steady_clock::now();
    // Bytes add up within the current window; once they reach MinListingBytes a new window starts
    // now.
    WindowBytes += bytes;
    if (WindowBytes >= Limits.MinListingBytes) {
        WindowStart = now;
        WindowBytes = 0;
    }
    const auto entryDue = now + std::chrono::milliseconds(Limits.ReadTimeoutMs);
    const auto windowEnd = WindowStart + std::chrono::milliseconds(Limits.ListingRateWindowMs);
    // Example: with a read time-out of 30 s and a 60 s window that began 40 s ago with too few
    // bytes, entryDue is now+30 s and windowEnd now+20 s, so the rate sets the deadline and
    // SlowListing is true.
    SlowListing = windowEnd < entryDue;
    Watchdog->ArmUntil(std::min(entryDue, windowEnd));
}

bool TSftpClient::Connect() {
    // A new attempt forgets the last session's failure.
    Failed = TSftpFailure::None;
    Text.clear();
    TTcpSocket socket;
    std::string error;
    // The TCP connection has its own time-out and watches the abort signal, because no watchdog
    // exists yet.
    if (TTcpSocket::Connect(Login.Host, Login.Port, Limits.ConnectTimeoutMs, AbortSignal, socket,
                            error) != TIoResult::Ok) {
        Fail(TSftpFailure::NoAnswer,
             ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                             "No answer from the SFTP server at %1: %2"),
                           {Where(), error}));
        return false;
    }
    {
        // Made under the lock, so an Abort from another thread sees either no session or a whole
        // one.
        const std::lock_guard lock(SessionLock);
        Ssh = std::make_unique<TSshSession>();
    }
    Watchdog = std::make_unique<TRequestWatchdog>([this] {
        const std::lock_guard lock(SessionLock);
        if (Ssh) Ssh->Cut();
    });
    // An abort that came while the socket was being connected.
    if (AbortSignal.Raised()) Watchdog->Fire();
    // However the server trickles, the handshake and the login end by the deadline.
    Watchdog->Arm(Limits.SessionDeadlineMs);
    bool ready = false;
    // The session takes ownership of the socket, and its own reads get the read time-out.
    if (!Ssh->Start(socket.Release(), Login.Host, Login.Port, Limits.ReadTimeoutMs)) {
        Fail(TSftpFailure::NoAnswer,
             ComposeStatus(
                 QT_TRANSLATE_NOOP("orlith::TStatusTexts", "The SSH handshake with %1 failed: %2."),
                 {Where(), Ssh->Error()}));
    } else if (VerifyHostKey() && LogIn()) {
        ready = Ssh->OpenSftp();
        if (!ready)
            Fail(TSftpFailure::LoginRefused,
                 ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                                 "The server at %1 does not offer SFTP: %2."),
                               {Where(), Ssh->Error()}));
    }
    // The session deadline covers only the start; later requests arm their own through Bounded.
    Watchdog->Disarm();
    // The failure and its text stay readable after the session is torn down.
    if (!ready) Disconnect();
    return ready;
}

bool TSftpClient::VerifyHostKey() {
    const TSshHostKey key = Ssh->HostKey();
    // An empty fingerprint is classed NoAnswer, not LoginRefused.
    if (key.Fingerprint.empty()) {
        Fail(TSftpFailure::NoAnswer,
             ComposeStatus(
                 QT_TRANSLATE_NOOP("orlith::TStatusTexts", "The server at %1 showed no host key."),
                 {Where()}));
        return false;
    }
    // A fingerprint chosen for this connection speaks louder than the file.
    if (!Login.TrustedFingerprint.empty() && key.Fingerprint == Login.TrustedFingerprint)
        return true;
    switch (Ssh->CheckKnownHosts(Login.KnownHostsFile)) {
        case TKnownHost::Known:
            return true;
        case TKnownHost::Unknown:
            Fail(TSftpFailure::LoginRefused,
                 ComposeStatus(QT_TRANSLATE_NOOP(
                                   "orlith::TStatusTexts",
                                   "The server's %1 host key %2 is not trusted: it is neither in "
                                   "%3 nor the connection's fingerprint. Nothing was sent. If it "
                                   "is the server's key, trust it with SSHFingerprint=%2 or add "
                                   "it to ~/.ssh/known_hosts (ssh-keyscan)."),
                               {key.Type, key.Fingerprint, Login.KnownHostsFile}));
            return false;
        case TKnownHost::Changed:
            Fail(TSftpFailure::LoginRefused,
                 ComposeStatus(QT_TRANSLATE_NOOP(
                                   "orlith::TStatusTexts",
                                   "The server's host key has CHANGED: it showed the %1 host key "
                                   "%2, which %3 does not hold for it. Someone may be listening "
                                   "in; nothing was sent. If it is the server's key, trust it "
                                   "with SSHFingerprint=%2 or add it to ~/.ssh/known_hosts "
                                   "(ssh-keyscan)."),
                               {key.Type, key.Fingerprint, Login.KnownHostsFile}));
            return false;
        case TKnownHost::Unreadable:
            // An unreadable file falls through to the common refusal below, which carries the
            // session's error text.
            break;
    }
    Fail(TSftpFailure::LoginRefused,
         ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                         "The server's %1 host key %2 could not be checked: %3. If "
                                         "it is the server's key, trust it with SSHFingerprint=%2 "
                                         "or add it to ~/.ssh/known_hosts (ssh-keyscan)."),
                       {key.Type, key.Fingerprint, Ssh->Error()}));
    return false;
}

bool TSftpClient::LogIn() {
    bool done = false;
    if (!Login.KeyFile.empty()) {
        // The password opens an encrypted key; it is never offered to the server beside it.
        const TKeyLogin keyLogin =
            Ssh->LoginWithKeyFile(Login.Username, Login.KeyFile, Login.Password);
        // A key that cannot be opened stops at once with its own text. Other results that are not
        // Done reach the server's refusal below.
        if (keyLogin == TKeyLogin::Locked || keyLogin == TKeyLogin::Unreadable) {
            const char* why = keyLogin == TKeyLogin::Locked
                                  ? QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                                      "The key file %1 could not be opened with "
                                                      "the connection's password as its "
                                                      "passphrase.")
                                  : QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                                      "The key file %1 cannot be read as a "
                                                      "private key without a passphrase.");
            Fail(TSftpFailure::LoginRefused, ComposeStatus(why, {Login.KeyFile}));
            return false;
        }
        done = keyLogin == TKeyLogin::Done;
    } else if (!Login.Password.empty()) {
        done = Ssh->LoginWithPassword(Login.Username, Login.Password);
    } else if (std::getenv("SSH_AUTH_SOCK")) {
        done = Ssh->LoginWithAgent(Login.Username);
    } else {
        Fail(TSftpFailure::LoginRefused,
             ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                             "There is no key file, password or ssh-agent to log "
                                             "in to %1 with."),
                           {Where()}));
        return false;
    }
    if (!done)
        Fail(TSftpFailure::LoginRefused,
             ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                             "The SFTP server at %1 refused the login of %2: %3."),
                           {Where(), Login.Username, Ssh->Error()}));
    return done;
}

bool TSftpClient::EnterDirectory(const std::string& directory, std::string& absolute) {
    // Two requests, each with its own read time-out: the path is resolved first, and a failed
    // resolution skips the listing and is reported like one.
    const TSftpStatus resolved =
        Bounded([&](TSshSession& ssh) { return ssh.RealPath(directory, absolute); });
    const TSftpStatus opened =
        resolved != TSftpStatus::Done ? resolved : Bounded([&](TSshSession& ssh) {
            // The callback's false ends the listing at its first entry, so no more of a large
            // directory is fetched; an empty directory gives Done.
            return ssh.ListDirectory(absolute, [](TSftpEntry&&) { return false; });
        });
    // A listing stopped at its first entry is an open directory.
    if (opened == TSftpStatus::Done || opened == TSftpStatus::Stopped) return true;
    const std::string why =
        opened == TSftpStatus::Denied
            ? ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts", "permission denied"))
        : opened == TSftpStatus::Missing
            ? ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts", "no such directory"))
            : Ssh->Error();
    // Denied and Missing name their cause in words; any other status takes the session's error
    // text and is classed ListFailed.
    Fail(opened == TSftpStatus::Failed ? TSftpFailure::ListFailed
                                       : TSftpFailure::DirectoryUnreadable,
         ComposeStatus(
             QT_TRANSLATE_NOOP("orlith::TStatusTexts", "The directory %1 cannot be read: %2."),
             {directory, why}));
    return false;
}

void TSftpClient::Disconnect() {
    // The watchdog's last cut takes the session's lock: it ends before the session does.
    Watchdog.reset();
    const std::lock_guard lock(SessionLock);
    // Released under the lock, so a concurrent Abort never cuts a destroyed session.
    Ssh.reset();
}

void TSftpClient::Abort() {
    // The signal is raised before the cut, so the failure the cut causes is reported by Fail as an
    // abort.
    AbortSignal.Raise();
    const std::lock_guard lock(SessionLock);
    if (Ssh) Ssh->Cut();
}

}  // namespace orlith
