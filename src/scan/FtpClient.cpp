/*
 * Drives an FTP control connection, plain or TLS, for one check. Connect logs in, ChangeDir,
 * CurrentDir and List work inside the session, and Disconnect ends it. Last holds the reply whose
 * text becomes the check's status. Refuse overwrites it with code 0 and a reason of its own when a
 * local failure should explain the outcome. Waits run against ReplyDeadline and Limits, and
 * AbortSignal can end them early; because Abort may run on another thread, Control is replaced and
 * closed only under ControlLock.
 */
#include "scan/FtpClient.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "core/Translation.h"
#include "platform/MemoryPages.h"
#include "scan/FtpTls.h"

namespace orlith {
namespace {

// How long Disconnect waits for the reply to QUIT, in milliseconds.
constexpr int kQuitTimeoutMs = 2'000;

bool HoldsLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

// The port of a 227 reply "(h1,h2,h3,h4,p1,p2)"; the address part is not used.
int PassivePort(const std::string& text) {
    // Tries each digit position, so the six numbers are found whatever text precedes them. For
    // (10,0,0,1,19,137) the port is 19 * 256 + 137 = 5001; a port byte of 256 or more rejects that
    // position.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) continue;
        unsigned h[6];
        int used = 0;
        if (std::sscanf(text.c_str() + at, "%u,%u,%u,%u,%u,%u%n", &h[0], &h[1], &h[2], &h[3], &h[4],
                        &h[5], &used) == 6 &&
            h[4] < 256 && h[5] < 256)
            return static_cast<int>(h[4] * 256 + h[5]);
    }
    return -1;
}

// The port of a 229 reply "(|||port|)".
int ExtendedPassivePort(const std::string& text) {
    const std::size_t open = text.find("(|||");
    if (open == std::string::npos) return -1;
    unsigned port = 0;
    char close = 0;
    // The number must be followed directly by '|' and be at most 65535. (|||5001|) gives 5001,
    // while (|||5001) or (|||70000|) gives -1.
    if (std::sscanf(text.c_str() + open + 4, "%u%c", &port, &close) != 2 || close != '|' ||
        port > 65535)
        return -1;
    return static_cast<int>(port);
}

std::string TooLongReplyText(std::size_t limit) {
    // The byte limit is shown in KiB rounded down, so 65,536 bytes read as 64.
    return ComposeStatus(
        QT_TRANSLATE_NOOP("orlith::TStatusTexts", "The server's reply was longer than %1 KiB."),
        {std::to_string(limit >> 10)});
}

int MillisecondsUntil(std::chrono::steady_clock::time_point when) {
    // Rounded up, so a deadline 0.3 ms away counts as 1 ms, not 0. The clamp to 0..1e9 makes a
    // passed deadline give 0 and keeps the count within an int.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(when - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 1'000'000'000));
}

}  // namespace

TFtpClient::~TFtpClient() {
    Drop();
}

void TFtpClient::Refuse(const std::string& reason) {
    // Code 0 marks a text that came from this client rather than the server; the reason becomes
    // the reply's only line.
    Last = {0, {reason}};
}

void TFtpClient::Drop() {
    // IsConnected is cleared before the lock. The channel is closed under ControlLock because
    // Abort writes to it from another thread, and the TLS context is released with it.
    IsConnected = false;
    std::lock_guard lock(ControlLock);
    Control.Close();
    Tls.reset();
}

void TFtpClient::QuitAndDrop() {
    Send("QUIT");
    Drop();
}

bool TFtpClient::StartTls(TTlsChannel& channel, const TTlsChannel* resume, int timeoutMs) {
    // The certificate is checked against the host the socket actually reached, which is the proxy
    // when one is used, and against the trusted fingerprint.
    const std::string& host = Login.UseProxy ? Login.ProxyHost : Login.Host;
    const TTlsHandshake handshake =
        channel.StartClient(Tls, {host, Login.TrustedFingerprint}, resume, timeoutMs, AbortSignal);
    if (handshake.Result == TIoResult::Ok) return true;
    // Kept in RefusedFingerprint for the caller; Connect clears it on each attempt.
    if (handshake.CertificateRefused) RefusedFingerprint = handshake.Fingerprint;
    // The session deadline, when it came first, names its own reason.
    const bool sessionEnded = handshake.Result == TIoResult::TimedOut && resume == nullptr &&
                              timeoutMs < Limits.ReadTimeoutMs;
    // An abort leaves Last as it was, with no reason added.
    if (handshake.Result != TIoResult::Aborted)
        Refuse(sessionEnded ? DeadlineReason
                            : TlsHandshakeText(handshake, timeoutMs, resume != nullptr));
    return false;
}

bool TFtpClient::RequestTls() {
    // Sent over the plain connection after the 220 greeting; only a 234 reply lets the handshake
    // follow.
    if (!Command("AUTH TLS")) return false;
    if (Last.Code != 234) {
        // Never on in clear text: the session ends here, the login unsent.
        Refuse(TlsRefusedText(Last));
        QuitAndDrop();
        return false;
    }
    // Bytes that came with the 234 were not protected; taken as replies, they could answer
    // for the server.
    if (Lines.Pending()) {
        Refuse(TlsInjectionText());
        Drop();
        return false;
    }
    // The handshake may take no longer than the read timeout or what is left of the session
    // deadline, whichever is shorter.
    if (!StartTls(Control, nullptr,
                  std::min(Limits.ReadTimeoutMs, MillisecondsUntil(ReplyDeadline)))) {
        Drop();
        return false;
    }
    return true;
}

bool TFtpClient::ProtectDataConnections() {
    // PBSZ 0 must come before PROT P, and each needs a 2xx reply: 200 passes because 200 / 100 is
    // 2, and 534 fails.
    for (const char* command : {"PBSZ 0", "PROT P"}) {
        if (!Command(command)) return false;
        if (Last.Code / 100 != 2) {
            Refuse(DataProtectionRefusedText(command, Last));
            QuitAndDrop();
            return false;
        }
    }
    return true;
}

bool TFtpClient::Send(const std::string& command) {
    const TIoResult result = Control.SendAll(command + "\r\n", Limits.ReadTimeoutMs, AbortSignal);
    if (result == TIoResult::Ok) return true;
    LoseControlConnection(result);
    return false;
}

void TFtpClient::LoseControlConnection(TIoResult result) {
    // In a session, the reply before would read as the outcome; before it, the caller
    // tells a server that never answered from one that refused.
    if (IsConnected && result == TIoResult::TimedOut) {
        Refuse(ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                               "The server stopped answering: nothing came for %1 "
                                               "seconds."),
                             {std::to_string(Limits.ReadTimeoutMs / 1000)}));
    } else if (IsConnected && result != TIoResult::Aborted) {
        Refuse(ComposeStatus(
            QT_TRANSLATE_NOOP("orlith::TStatusTexts", "The server closed the connection.")));
    }
    Drop();
}

void TFtpClient::SetReplyDeadline(int fromNowMs, std::string reason) {
    ReplyDeadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(fromNowMs);
    DeadlineReason = std::move(reason);
}

bool TFtpClient::ReadReply() {
    // Reads until one full reply is assembled. The byte and line counts cover this reply only,
    // while bytes past it stay in Lines for the next call.
    TReplyAssembler assembler;
    std::size_t lines = 0;
    std::size_t bytes = 0;
    std::string line;
    char buffer[16 * 1024];
    for (;;) {
        switch (Lines.NextLine(line)) {
            case TLineSplitter::TState::Line: {
                // Adds 2 for the CR LF removed from each line, so a 60-byte line counts 62 toward
                // MaxReplyBytes.
                bytes += line.size() + 2;
                if (bytes > Limits.MaxReplyBytes) {
                    Refuse(TooLongReplyText(Limits.MaxReplyBytes));
                    Drop();
                    return false;
                }
                const auto state = assembler.Add(line);
                // A malformed reply, or one over MaxReplyLines, drops the connection without
                // Refuse, so Last still holds the reply before it.
                if (state == TReplyAssembler::TState::Malformed || ++lines > Limits.MaxReplyLines) {
                    Drop();
                    return false;
                }
                if (state == TReplyAssembler::TState::Complete) {
                    Last.Code = assembler.Reply().Code;
                    Last.Lines.clear();
                    for (const auto& text : assembler.Reply().Lines) {
                        // Long lines are split at ReplyTextWidth, so Last.Lines can hold more
                        // lines than the server sent.
                        for (auto& piece : SplitLongLine(text, Limits.ReplyTextWidth))
                            Last.Lines.push_back(std::move(piece));
                    }
                    return true;
                }
                continue;
            }
            case TLineSplitter::TState::TooLong:
                // A single line went over the splitter's limit; the text names the smaller of the
                // line and reply limits.
                Refuse(TooLongReplyText(std::min(Limits.MaxReplyLineBytes, Limits.MaxReplyBytes)));
                Drop();
                return false;
            case TLineSplitter::TState::NeedMore:
                break;
        }
        // Reached only when the buffered bytes hold no further line, so a reply already received
        // is never failed by a passed deadline.
        const int left = MillisecondsUntil(ReplyDeadline);
        if (left <= 0) {
            Refuse(DeadlineReason);
            Drop();
            return false;
        }
        std::size_t got = 0;
        const TIoResult result = Control.Receive(buffer, sizeof buffer, got,
                                                 std::min(left, Limits.ReadTimeoutMs), AbortSignal);
        // When the wait was cut short by the deadline, the loop goes back so the check above
        // reports DeadlineReason. With 500 ms left and a 30 s read timeout, the wait ends after
        // 500 ms and the next pass finds 0 left. A timeout with more than ReadTimeoutMs left means
        // the server stalled.
        if (result == TIoResult::TimedOut && left <= Limits.ReadTimeoutMs) continue;
        if (result != TIoResult::Ok) {
            LoseControlConnection(result);
            return false;
        }
        Lines.Append(std::string_view(buffer, got));
    }
}

bool TFtpClient::Connect() {
    if (IsConnected) return true;
    // A line break would smuggle a command of its own onto the control connection.
    if (HoldsLineBreak(Login.Username) || HoldsLineBreak(Login.Password) ||
        HoldsLineBreak(Login.Host)) {
        Refuse(ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                               "The login holds a line break and was not sent.")));
        return false;
    }
    // Clears what a previous attempt left, so a failure now reports only this attempt.
    RefusedFingerprint.clear();
    ConnectFailure.clear();
    DataResumed = false;
    if (Login.Tls != tmOff) {
        std::string error;
        // The TLS context is made only when a TLS mode is chosen; without one, no connection is
        // tried.
        Tls = TTlsContext::Create(error);
        if (Tls == nullptr) {
            Refuse(TlsUnavailableText(error));
            return false;
        }
    }
    const std::string& host = Login.UseProxy ? Login.ProxyHost : Login.Host;
    const int port = Login.UseProxy ? Login.ProxyPort : Login.Port;
    TTcpSocket socket;
    std::string error;
    // A failed TCP connect sets only ConnectFailure and leaves Last untouched, which RunSession
    // reads as no response.
    if (TTcpSocket::Connect(host, port, Limits.ConnectTimeoutMs, AbortSignal, socket, error) !=
        TIoResult::Ok) {
        ConnectFailure = ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts", "%1 port %2: %3"),
                                       {host, std::to_string(port), error});
        Tls.reset();
        return false;
    }
    {
        std::lock_guard lock(ControlLock);
        Control = TTlsChannel(std::move(socket));
    }
    // A new splitter per connection, so no bytes of an earlier session are read as replies.
    Lines = TLineSplitter(Limits.MaxReplyLineBytes);
    // Starts the session deadline covering the greeting, the login and the commands up to the
    // listing.
    RenewListingDeadline();
    // Implicit TLS runs the handshake before any byte of the greeting is read.
    if (Login.Tls == tmImplicit &&
        !StartTls(Control, nullptr,
                  std::min(Limits.ReadTimeoutMs, MillisecondsUntil(ReplyDeadline)))) {
        Drop();
        return false;
    }
    if (!ReadReply()) return false;
    // Anything but the 220 greeting ends the connection, with that reply left in Last.
    if (Last.Code != 220) {
        Drop();
        return false;
    }
    if (Login.Tls == tmExplicit && !RequestTls()) return false;
    // Through a proxy the target host travels in the user name, as user@host.
    const std::string user = Login.UseProxy ? Login.Username + "@" + Login.Host : Login.Username;
    if (!Command("USER " + user)) return false;
    // PASS is sent only after 331; a 230 to USER alone logs in without it.
    if (Last.Code == 331 && !Command("PASS " + Login.Password)) return false;
    if (Last.Code != 230) {
        QuitAndDrop();
        return false;
    }
    if (Control.Secure() && !ProtectDataConnections()) return false;
    // Set before TYPE A and SYST, so the session counts as open while Connect's result still
    // reports those two commands.
    IsConnected = true;
    return Command("TYPE A") && Command("SYST");
}

void TFtpClient::RenewListingDeadline() {
    SetReplyDeadline(Limits.SessionDeadlineMs,
                     ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                                     "The server did not get to the listing within "
                                                     "%1 seconds."),
                                   {std::to_string(Limits.SessionDeadlineMs / 1000)}));
}

bool TFtpClient::ChangeDir(const std::string& directory) {
    if (!IsConnected) return false;
    if (HoldsLineBreak(directory)) {
        Refuse(ComposeStatus(QT_TRANSLATE_NOOP(
            "orlith::TStatusTexts", "The remote directory holds a line break and was not sent.")));
        return false;
    }
    // Only 250 counts as a change of directory; a lost connection or any other code gives false,
    // with the reply in Last.
    return Command("CWD " + directory) && Last.Code == 250;
}

bool TFtpClient::CurrentDir(std::string& directory) {
    if (!IsConnected || !Command("PWD") || Last.Code != 257 || Last.Lines.empty()) return false;
    const std::string& text = Last.Lines.front();
    const std::size_t open = text.find('"');
    if (open == std::string::npos) return false;
    directory.clear();
    // Reads the quoted name, where a doubled quote stands for one: "/a""b" is current gives /a"b.
    // An empty name or a missing closing quote gives false.
    for (std::size_t at = open + 1; at < text.size(); ++at) {
        if (text[at] != '"') {
            directory += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == '"') {
            directory += '"';
            ++at;
        } else {
            return !directory.empty();
        }
    }
    return false;
}

bool TFtpClient::OpenDataConnection(TTlsChannel& data) {
    // The data connection goes to the server we logged in to, whatever address the reply names.
    const TSocketAddress peer = Control.PeerAddress();
    // IPv6 peers use EPSV and expect 229; others use PASV and expect 227.
    const bool extended = peer.IsIPv6();
    if (!Command(extended ? "EPSV" : "PASV")) return false;
    if (Last.Code != (extended ? 229 : 227)) return false;
    const int port = extended ? ExtendedPassivePort(Last.Text()) : PassivePort(Last.Text());
    // Left as the last reply, the passive mode's own text would read as the outcome.
    if (port <= 0) {
        Refuse(ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                               "The server's passive mode reply named no port.")));
        return false;
    }
    std::string error;
    TTcpSocket socket;
    if (TTcpSocket::Connect(peer.WithPort(port), Limits.ConnectTimeoutMs, AbortSignal, socket,
                            error) != TIoResult::Ok) {
        Refuse(ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                               "The data connection could not be opened: %1."),
                             {error}));
        return false;
    }
    // Plain until List starts TLS on it after the server has answered LIST.
    data = TTlsChannel(std::move(socket));
    return true;
}

bool TFtpClient::ReadListing(TTlsChannel& data, std::string& text, std::size_t maxBytes) {
    using Clock = std::chrono::steady_clock;
    char buffer[64 * 1024];
    // A trickle keeps every single read alive; the rate over a window does not.
    const auto window = std::chrono::milliseconds(Limits.ListingRateWindowMs);
    // Each window must bring MinListingBytes. With a 10 s window and 1,024 bytes, a window that
    // brings 500 bytes ends the listing even if every read succeeded.
    auto windowEnd = Clock::now() + window;
    std::size_t inWindow = 0;
    for (;;) {
        int left = MillisecondsUntil(windowEnd);
        if (left <= 0) {
            if (inWindow < Limits.MinListingBytes) {
                Refuse(ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                                       "The listing arrived at less than %1 bytes "
                                                       "in %2 seconds."),
                                     {std::to_string(Limits.MinListingBytes),
                                      std::to_string(Limits.ListingRateWindowMs / 1000)}));
                return false;
            }
            windowEnd = Clock::now() + window;
            inWindow = 0;
            left = Limits.ListingRateWindowMs;
        }
        std::size_t got = 0;
        const TIoResult result = data.Receive(buffer, sizeof buffer, got,
                                              std::min(left, Limits.ReadTimeoutMs), AbortSignal);
        // The server closing the data connection marks the end of the listing.
        if (result == TIoResult::Closed) return true;
        // Same rule as in ReadReply: when the window's shorter wait times out, the loop goes back
        // to the window test.
        if (result == TIoResult::TimedOut && left <= Limits.ReadTimeoutMs) continue;
        if (result != TIoResult::Ok) return false;
        // Going past maxBytes sets HitByteLimit, which tells this failure apart from the others;
        // List then drops the partial text.
        if (text.size() + got > maxBytes) {
            HitByteLimit = true;
            return false;
        }
        // A listing of many megabytes doubling its string would hold itself twice.
        if (text.size() + got > text.capacity()) GrowHeldOnce(text, 2 * (text.size() + got));
        text.append(buffer, got);
        inWindow += got;
    }
}

bool TFtpClient::List(const std::string& option, TTextLines& lines, std::size_t maxBytes) {
    // Clears the output and both flags first, so every early return leaves them describing this
    // call.
    lines.Clear();
    HitByteLimit = false;
    ListCommandAnswered = false;
    if (!IsConnected) return false;
    TTlsChannel data;
    if (!OpenDataConnection(data)) return false;
    if (!Command("LIST " + option)) return false;
    // Set once the server has answered LIST, so a refused LIST can be told apart from a failure
    // before it.
    ListCommandAnswered = true;
    if (Last.Code != 125 && Last.Code != 150 && Last.Code != 154) return false;
    // Servers take the data connection's handshake once they have answered LIST.
    if (Control.Secure()) {
        // The control channel is passed as the session to resume; DataResumed records whether the
        // server reused it.
        if (!StartTls(data, &Control, Limits.ReadTimeoutMs)) return false;
        DataResumed = data.SessionReused();
    }
    std::string text;
    // A listing cut off, stalled or too large leaves the opening reply as the last one.
    if (!ReadListing(data, text, std::min(maxBytes, Limits.MaxListingBytes))) {
        data.Close();
        return false;
    }
    data.CloseNotify();
    data.Close();
    // A fresh deadline of one read timeout for the transfer's final reply, in place of the session
    // deadline.
    SetReplyDeadline(Limits.ReadTimeoutMs, ComposeStatus(QT_TRANSLATE_NOOP(
                                               "orlith::TStatusTexts",
                                               "The server did not finish its reply after the "
                                               "listing.")));
    if (!ReadReply()) return false;
    // At CR LF when the text has any: a bare LF then belongs to a name.
    lines = TTextLines::Split(std::move(text));
    // Only these final codes count as a listing received; any other code leaves the lines split
    // but returns false.
    return Last.Code == 225 || Last.Code == 226 || Last.Code == 250 || Last.Code == 426 ||
           Last.Code == 450;
}

void TFtpClient::Disconnect() {
    // The reply that decided the session's outcome stays the last one, not QUIT's goodbye.
    const TFtpReply deciding = Last;
    // QUIT goes out only on an open, logged-in connection, and its reply is awaited for at most
    // kQuitTimeoutMs.
    if (Control.IsOpen() && IsConnected && Send("QUIT")) {
        SetReplyDeadline(kQuitTimeoutMs, {});
        if (ReadReply()) Control.CloseNotify();
    }
    Drop();
    Last = deciding;
}

void TFtpClient::Abort() {
    // Raised before ControlLock is taken, so the worker's waits end without depending on the lock.
    AbortSignal.Raise();
    std::lock_guard lock(ControlLock);
    // Over TLS the worker's session state cannot be written from here: the raised signal
    // alone ends its wait, and the dropped connection tells the server.
    if (IsConnected) Control.SendNow("ABOR\r\n");
}

}  // namespace orlith
