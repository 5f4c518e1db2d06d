#include "scan/SftpClient.h"

#include <algorithm>
#include <cstdlib>

#include "core/ProtocolFields.h"
#include "core/Text.h"

namespace orlith {
namespace {

// Room for a host key's refusal with the server's own words in it.
constexpr std::size_t kMaxFailureTextBytes = 1'024;

std::string Seconds(int milliseconds) {
    return std::to_string((milliseconds + 999) / 1000);
}

constexpr std::string_view kTrustLead = " If it is the server's key, trust it with SSHFingerprint=";
// "SHA256:" and 43 characters of base64.
constexpr std::size_t kSshFingerprintLength = 50;

std::string HowToTrust(const TSshHostKey& key) {
    return std::string(kTrustLead) + key.Fingerprint +
           " or add it to ~/.ssh/known_hosts (ssh-keyscan).";
}

}  // namespace

std::string RefusedHostKeyFingerprint(const std::string& statusText) {
    const std::size_t lead = statusText.find(kTrustLead);
    if (lead == std::string::npos) return {};
    return NormalizeSshFingerprint(
               statusText.substr(lead + kTrustLead.size(), kSshFingerprintLength))
        .value_or("");
}

std::string UserKnownHostsFile() {
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.ssh/known_hosts";
}

std::string TSftpClient::Where() const {
    return Login.Host + ":" + std::to_string(Login.Port);
}

void TSftpClient::Fail(TSftpFailure failure, const std::string& text) {
    Failed = failure;
    if (AbortSignal.Raised()) {
        Text = "The check was aborted.";
    } else if (Watchdog && Watchdog->Expired() && SlowListing) {
        Text = "The SFTP server at " + Where() + " sent fewer than " +
               std::to_string(Limits.MinListingBytes) + " bytes of listing in " +
               Seconds(Limits.ListingRateWindowMs) + " seconds.";
    } else if (Watchdog && Watchdog->Expired()) {
        Text = "The SFTP server at " + Where() + " did not answer within " +
               Seconds(Limits.ReadTimeoutMs) + " seconds.";
    } else {
        Text = CutAtCharacter(CollapseReplyText(text), kMaxFailureTextBytes);
    }
}

void TSftpClient::Progress(std::size_t bytes) {
    const auto now = std::chrono::steady_clock::now();
    WindowBytes += bytes;
    if (WindowBytes >= Limits.MinListingBytes) {
        WindowStart = now;
        WindowBytes = 0;
    }
    const auto entryDue = now + std::chrono::milliseconds(Limits.ReadTimeoutMs);
    const auto windowEnd = WindowStart + std::chrono::milliseconds(Limits.ListingRateWindowMs);
    SlowListing = windowEnd < entryDue;
    Watchdog->ArmUntil(std::min(entryDue, windowEnd));
}

bool TSftpClient::Connect() {
    Failed = TSftpFailure::None;
    Text.clear();
    TTcpSocket socket;
    std::string error;
    if (TTcpSocket::Connect(Login.Host, Login.Port, Limits.ConnectTimeoutMs, AbortSignal, socket,
                            error) != TIoResult::Ok) {
        Fail(TSftpFailure::NoAnswer, "No answer from the SFTP server at " + Where() + ": " + error);
        return false;
    }
    {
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
    if (!Ssh->Start(socket.Release(), Login.Host, Login.Port, Limits.ReadTimeoutMs)) {
        Fail(TSftpFailure::NoAnswer,
             "The SSH handshake with " + Where() + " failed: " + Ssh->Error() + ".");
    } else if (VerifyHostKey() && LogIn()) {
        ready = Ssh->OpenSftp();
        if (!ready)
            Fail(TSftpFailure::LoginRefused,
                 "The server at " + Where() + " does not offer SFTP: " + Ssh->Error() + ".");
    }
    Watchdog->Disarm();
    if (!ready) Disconnect();
    return ready;
}

bool TSftpClient::VerifyHostKey() {
    const TSshHostKey key = Ssh->HostKey();
    if (key.Fingerprint.empty()) {
        Fail(TSftpFailure::NoAnswer, "The server at " + Where() + " showed no host key.");
        return false;
    }
    // A fingerprint chosen for this connection speaks louder than the file.
    if (!Login.TrustedFingerprint.empty() && key.Fingerprint == Login.TrustedFingerprint)
        return true;
    const std::string named = key.Type + " host key " + key.Fingerprint;
    switch (Ssh->CheckKnownHosts(Login.KnownHostsFile)) {
        case TKnownHost::Known:
            return true;
        case TKnownHost::Unknown:
            Fail(TSftpFailure::LoginRefused, "The server's " + named +
                                                 " is not trusted: it is neither in " +
                                                 Login.KnownHostsFile +
                                                 " nor the connection's fingerprint. Nothing was "
                                                 "sent." +
                                                 HowToTrust(key));
            return false;
        case TKnownHost::Changed:
            Fail(TSftpFailure::LoginRefused,
                 "The server's host key has CHANGED: it showed the " + named + ", which " +
                     Login.KnownHostsFile +
                     " does not hold for it. Someone may be listening in; nothing was sent." +
                     HowToTrust(key));
            return false;
        case TKnownHost::Unreadable:
            break;
    }
    Fail(TSftpFailure::LoginRefused, "The server's " + named + " could not be checked: " +
                                         Ssh->Error() + "." + HowToTrust(key));
    return false;
}

bool TSftpClient::LogIn() {
    bool done = false;
    if (!Login.KeyFile.empty()) {
        // The password opens an encrypted key; it is never offered to the server beside it.
        const TKeyLogin keyLogin =
            Ssh->LoginWithKeyFile(Login.Username, Login.KeyFile, Login.Password);
        if (keyLogin == TKeyLogin::Locked) {
            Fail(TSftpFailure::LoginRefused,
                 "The key file " + Login.KeyFile +
                     " could not be opened with the connection's password as its passphrase.");
            return false;
        }
        done = keyLogin == TKeyLogin::Done;
    } else if (!Login.Password.empty()) {
        done = Ssh->LoginWithPassword(Login.Username, Login.Password);
    } else if (std::getenv("SSH_AUTH_SOCK")) {
        done = Ssh->LoginWithAgent(Login.Username);
    } else {
        Fail(TSftpFailure::LoginRefused,
             "There is no key file, password or ssh-agent to log in to " + Where() + " with.");
        return false;
    }
    if (!done)
        Fail(TSftpFailure::LoginRefused, "The SFTP server at " + Where() +
                                             " refused the login of " + Login.Username + ": " +
                                             Ssh->Error() + ".");
    return done;
}

bool TSftpClient::EnterDirectory(const std::string& directory, std::string& absolute) {
    const TSftpStatus resolved =
        Bounded([&](TSshSession& ssh) { return ssh.RealPath(directory, absolute); });
    const TSftpStatus opened =
        resolved != TSftpStatus::Done ? resolved : Bounded([&](TSshSession& ssh) {
            return ssh.ListDirectory(absolute, [](TSftpEntry&&) { return false; });
        });
    // A listing stopped at its first entry is an open directory.
    if (opened == TSftpStatus::Done || opened == TSftpStatus::Stopped) return true;
    const std::string why = opened == TSftpStatus::Denied    ? "permission denied"
                            : opened == TSftpStatus::Missing ? "no such directory"
                                                             : Ssh->Error();
    Fail(opened == TSftpStatus::Failed ? TSftpFailure::ListFailed
                                       : TSftpFailure::DirectoryUnreadable,
         "The directory " + directory + " cannot be read: " + why + ".");
    return false;
}

void TSftpClient::Disconnect() {
    // The watchdog's last cut takes the session's lock: it ends before the session does.
    Watchdog.reset();
    const std::lock_guard lock(SessionLock);
    Ssh.reset();
}

void TSftpClient::Abort() {
    AbortSignal.Raise();
    const std::lock_guard lock(SessionLock);
    if (Ssh) Ssh->Cut();
}

}  // namespace orlith
