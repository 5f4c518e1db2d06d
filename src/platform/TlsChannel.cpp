#include "platform/TlsChannel.h"

#include <arpa/inet.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/SystemError.h"

namespace orlith {
namespace {

using Clock = std::chrono::steady_clock;

// What OpenSSL reads from the socket at once.
constexpr std::size_t kReadBufferBytes = 64 * 1024;

// ---- A BIO over the socket that never raises SIGPIPE ----
// OpenSSL's own socket BIO writes with write(), which kills a program that does not
// ignore SIGPIPE when the peer has gone; this one sends with MSG_NOSIGNAL.

// The descriptor lives in a small allocation the BIO owns, so that the channel holding the
// BIO may move.
int DescriptorOf(BIO* bio) {
    return *static_cast<const int*>(BIO_get_data(bio));
}

int RetryOrFail(BIO* bio, bool reading) {
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        if (reading)
            BIO_set_retry_read(bio);
        else
            BIO_set_retry_write(bio);
    }
    return -1;
}

int SocketWrite(BIO* bio, const char* data, int length) {
    BIO_clear_retry_flags(bio);
    const ssize_t sent =
        ::send(DescriptorOf(bio), data, static_cast<std::size_t>(length), MSG_NOSIGNAL);
    return sent >= 0 ? static_cast<int>(sent) : RetryOrFail(bio, false);
}

int SocketRead(BIO* bio, char* data, int length) {
    BIO_clear_retry_flags(bio);
    const ssize_t got = ::recv(DescriptorOf(bio), data, static_cast<std::size_t>(length), 0);
    return got >= 0 ? static_cast<int>(got) : RetryOrFail(bio, true);
}

int SocketPuts(BIO* bio, const char* text) {
    const std::size_t length = std::char_traits<char>::length(text);
    return SocketWrite(
        bio, text,
        static_cast<int>(std::min<std::size_t>(length, std::numeric_limits<int>::max())));
}

long SocketControl(BIO* /*bio*/, int command, long /*number*/, void* /*pointer*/) {
    // Writes go straight to the socket: there is never anything to flush.
    return command == BIO_CTRL_FLUSH ? 1 : 0;
}

int SocketCreate(BIO* bio) {
    BIO_set_data(bio, new int(-1));
    BIO_set_init(bio, 1);
    return 1;
}

int SocketDestroy(BIO* bio) {
    delete static_cast<int*>(BIO_get_data(bio));
    BIO_set_data(bio, nullptr);
    return 1;
}

const BIO_METHOD* SocketMethod() {
    static BIO_METHOD* const method = [] {
        BIO_METHOD* made =
            BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "orlith socket");
        if (made == nullptr) return made;
        BIO_meth_set_write(made, SocketWrite);
        BIO_meth_set_read(made, SocketRead);
        BIO_meth_set_puts(made, SocketPuts);
        BIO_meth_set_ctrl(made, SocketControl);
        BIO_meth_set_create(made, SocketCreate);
        BIO_meth_set_destroy(made, SocketDestroy);
        return made;
    }();
    return method;
}

// ---- Texts and checks ----

// The oldest error OpenSSL queued on this thread, then the queue emptied.
std::string TakeOpenSslError() {
    std::string reason;
    while (const unsigned long code = ERR_get_error()) {
        if (!reason.empty()) continue;
        const char* text = ERR_reason_error_string(code);
        reason = text != nullptr ? text : "error " + std::to_string(ERR_GET_REASON(code));
    }
    return reason;
}

bool IsIpAddress(const std::string& host) {
    unsigned char address[16];
    return ::inet_pton(AF_INET, host.c_str(), address) == 1 ||
           ::inet_pton(AF_INET6, host.c_str(), address) == 1;
}

std::string CertificateFingerprint(const X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (certificate == nullptr || X509_digest(certificate, EVP_sha256(), digest, &length) != 1)
        return {};
    return FormatFingerprint(digest, length);
}

// Hex digits alone, in upper case, so "ab:cd" and "ABCD" compare equal.
std::string HexDigits(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c)))
            digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return digits;
}

int MillisecondsUntil(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 1'000'000'000));
}

}  // namespace

std::string FormatFingerprint(const unsigned char* digest, std::size_t length) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        if (i > 0) text += ':';
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0F];
    }
    return text;
}

std::shared_ptr<TTlsContext> TTlsContext::Create(std::string& error) {
    ERR_clear_error();
    SSL_CTX* context = SSL_CTX_new(TLS_client_method());
    if (context == nullptr) {
        error = TakeOpenSslError();
        return nullptr;
    }
    std::shared_ptr<TTlsContext> made(new TTlsContext(context));
    // The peer's certificate is judged after the handshake, against the trust store and a
    // trusted fingerprint (StartClient); nothing is sent before that judgement.
    SSL_CTX_set_verify(context, SSL_VERIFY_NONE, nullptr);
    // A data connection's end is confirmed by the server's reply on the control connection,
    // and many servers close without a close_notify.
    SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF | SSL_OP_NO_RENEGOTIATION);
    // Servers such as vsftpd send a listing in many small records: read what has arrived in
    // one go rather than a header and a body per record.
    SSL_CTX_set_read_ahead(context, 1);
    SSL_CTX_set_default_read_buffer_len(context, kReadBufferBytes);
    if (SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) != 1 ||
        SSL_CTX_set_default_verify_paths(context) != 1) {
        error = TakeOpenSslError();
        return nullptr;
    }
    return made;
}

TTlsContext::~TTlsContext() {
    SSL_CTX_free(Context);
}

TTlsChannel::TTlsChannel(TTlsChannel&& other) noexcept
    : Socket(std::move(other.Socket)),
      Ssl(std::exchange(other.Ssl, nullptr)),
      Context(std::move(other.Context)),
      Fingerprint(std::move(other.Fingerprint)),
      Broken(other.Broken),
      PeerClosed(other.PeerClosed) {}

TTlsChannel& TTlsChannel::operator=(TTlsChannel&& other) noexcept {
    if (this != &other) {
        Close();
        Socket = std::move(other.Socket);
        Ssl = std::exchange(other.Ssl, nullptr);
        Context = std::move(other.Context);
        Fingerprint = std::move(other.Fingerprint);
        Broken = other.Broken;
        PeerClosed = other.PeerClosed;
    }
    return *this;
}

TTlsChannel::~TTlsChannel() {
    Close();
}

void TTlsChannel::FreeSsl() {
    SSL_free(Ssl);
    Ssl = nullptr;
}

template <typename TCall>
TIoResult TTlsChannel::Drive(TCall call, int timeoutMs, const TAbortSignal& abort,
                             bool deadlineWhole) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // A peer that keeps the pipe busy must not keep an abort waiting.
        if (abort.Raised()) return TIoResult::Aborted;
        ERR_clear_error();
        errno = 0;
        const int rc = call();
        if (rc > 0) return TIoResult::Ok;
        short events = 0;
        switch (SSL_get_error(Ssl, rc)) {
            case SSL_ERROR_WANT_READ:
                events = POLLIN;
                break;
            case SSL_ERROR_WANT_WRITE:
                events = POLLOUT;
                break;
            case SSL_ERROR_ZERO_RETURN:
                PeerClosed = true;
                return TIoResult::Closed;
            case SSL_ERROR_SYSCALL:
                Broken = true;
                if (errno == 0) {
                    PeerClosed = true;
                    return TIoResult::Closed;
                }
                return TIoResult::Failed;
            default:
                Broken = true;
                return TIoResult::Failed;
        }
        const int wait = deadlineWhole ? MillisecondsUntil(deadline) : timeoutMs;
        if (wait <= 0) return TIoResult::TimedOut;
        if (const TIoResult waited = WaitForSocket(Socket.Descriptor(), events, wait, abort);
            waited != TIoResult::Ok)
            return waited;
    }
}

TTlsHandshake TTlsChannel::StartClient(const std::shared_ptr<TTlsContext>& context,
                                       const TTlsPeer& peer, const TTlsChannel* resume,
                                       int timeoutMs, const TAbortSignal& abort) {
    TTlsHandshake outcome;
    const auto fail = [this, &outcome](std::string error) {
        outcome.Result = TIoResult::Failed;
        outcome.Error = std::move(error);
        FreeSsl();
        return outcome;
    };
    if (!Socket.IsOpen() || Ssl != nullptr || context == nullptr) return fail("not connected");
    ERR_clear_error();
    Context = context;
    Ssl = SSL_new(context->Handle());
    if (Ssl == nullptr) return fail(TakeOpenSslError());
    BIO* bio = SocketMethod() != nullptr ? BIO_new(SocketMethod()) : nullptr;
    if (bio == nullptr) return fail(TakeOpenSslError());
    *static_cast<int*>(BIO_get_data(bio)) = Socket.Descriptor();
    SSL_set_bio(Ssl, bio, bio);
    SSL_set_connect_state(Ssl);
    // The certificate must name the host the connection was made to.
    bool named = false;
    if (IsIpAddress(peer.Host)) {
        named = X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(Ssl), peer.Host.c_str()) == 1;
    } else {
        named = SSL_set1_host(Ssl, peer.Host.c_str()) == 1 &&
                // SSL_set_tlsext_host_name, whose macro casts the old way.
                SSL_ctrl(Ssl, SSL_CTRL_SET_TLSEXT_HOSTNAME, TLSEXT_NAMETYPE_host_name,
                         const_cast<char*>(peer.Host.c_str())) == 1;
    }
    if (!named) return fail("cannot check the certificate against " + peer.Host);
    if (resume != nullptr && resume->Ssl != nullptr) {
        if (SSL_SESSION* session = SSL_get1_session(resume->Ssl); session != nullptr) {
            SSL_set_session(Ssl, session);
            SSL_SESSION_free(session);
        }
    }

    PeerClosed = false;
    Broken = false;
    outcome.Result = Drive([this] { return SSL_connect(Ssl); }, timeoutMs, abort, true);
    if (outcome.Result != TIoResult::Ok) {
        outcome.Error = TakeOpenSslError();
        if (outcome.Result == TIoResult::Closed) outcome.Result = TIoResult::Failed;
        if (outcome.Error.empty() && PeerClosed)
            outcome.Error = "the server closed the connection";
        else if (outcome.Error.empty() && outcome.Result == TIoResult::Failed)
            outcome.Error = SystemErrorText(errno);
        Broken = true;
        FreeSsl();
        return outcome;
    }

    outcome.Fingerprint = CertificateFingerprint(SSL_get0_peer_certificate(Ssl));
    if (outcome.Fingerprint.empty()) return fail("the server sent no certificate");
    if (resume != nullptr) {
        // The data connection must end at the server the control connection proved to be.
        if (outcome.Fingerprint != resume->Fingerprint)
            return fail("the data connection's certificate is not the control connection's");
    } else if (const long verified = SSL_get_verify_result(Ssl); verified != X509_V_OK) {
        const bool trusted = !peer.TrustedFingerprint.empty() &&
                             HexDigits(peer.TrustedFingerprint) == HexDigits(outcome.Fingerprint);
        if (!trusted) {
            outcome.CertificateRefused = true;
            const char* reason = X509_verify_cert_error_string(verified);
            return fail(reason != nullptr ? reason
                                          : "verification error " + std::to_string(verified));
        }
    }
    Fingerprint = outcome.Fingerprint;
    return outcome;
}

bool TTlsChannel::SessionReused() const {
    return Ssl != nullptr && SSL_session_reused(Ssl) == 1;
}

std::string TTlsChannel::Protocol() const {
    return Ssl != nullptr ? SSL_get_version(Ssl) : "";
}

TIoResult TTlsChannel::SendAll(std::string_view data, int timeoutMs, const TAbortSignal& abort) {
    if (Ssl == nullptr) return Socket.SendAll(data, timeoutMs, abort);
    if (Broken) return TIoResult::Failed;
    while (!data.empty()) {
        std::size_t written = 0;
        const TIoResult result =
            Drive([&] { return SSL_write_ex(Ssl, data.data(), data.size(), &written); }, timeoutMs,
                  abort, false);
        if (result != TIoResult::Ok)
            return result == TIoResult::Closed ? TIoResult::Failed : result;
        data.remove_prefix(written);
    }
    return TIoResult::Ok;
}

TIoResult TTlsChannel::Receive(char* buffer, std::size_t capacity, std::size_t& received,
                               int timeoutMs, const TAbortSignal& abort) {
    received = 0;
    if (Ssl == nullptr) return Socket.Receive(buffer, capacity, received, timeoutMs, abort);
    if (PeerClosed) return TIoResult::Closed;
    if (Broken) return TIoResult::Failed;
    // The whole call is bounded: a record that trickles in byte by byte must not outlast it.
    const TIoResult result = Drive([&] { return SSL_read_ex(Ssl, buffer, capacity, &received); },
                                   timeoutMs, abort, true);
    // Then whatever else has arrived already, record after record, without waiting: an end
    // or an error among it is met again by the next call.
    while (result == TIoResult::Ok && received < capacity && SSL_has_pending(Ssl) == 1) {
        std::size_t more = 0;
        ERR_clear_error();
        if (SSL_read_ex(Ssl, buffer + received, capacity - received, &more) != 1) {
            ERR_clear_error();
            break;
        }
        received += more;
    }
    return result;
}

void TTlsChannel::SendNow(std::string_view data) {
    if (Ssl == nullptr) Socket.SendNow(data);
}

void TTlsChannel::CloseNotify() {
    if (Ssl == nullptr || Broken) return;
    ERR_clear_error();
    // Non-blocking: the alert goes out if the pipe takes it; the peer's is not waited for.
    SSL_shutdown(Ssl);
    ERR_clear_error();
}

void TTlsChannel::Close() {
    FreeSsl();
    Context.reset();
    Fingerprint.clear();
    Broken = false;
    PeerClosed = false;
    Socket.Close();
}

}  // namespace orlith
