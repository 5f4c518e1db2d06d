#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/TcpSocket.h"

// OpenSSL's types, so that only TlsChannel.cpp includes its headers.
struct ssl_st;
struct ssl_ctx_st;

namespace orlith {

// What a TLS client trusts: the system's trust store as OpenSSL finds it by default (the
// SSL_CERT_FILE and SSL_CERT_DIR environment variables honoured), TLS 1.2 or later. Made
// for each session, so a changed trust store counts from the next one.
class TTlsContext {
public:
    // Null, with the reason in error, when OpenSSL cannot set one up.
    static std::shared_ptr<TTlsContext> Create(std::string& error);
    ~TTlsContext();
    TTlsContext(const TTlsContext&) = delete;
    TTlsContext& operator=(const TTlsContext&) = delete;

    ssl_ctx_st* Handle() const { return Context; }

private:
    explicit TTlsContext(ssl_ctx_st* context) : Context(context) {}
    ssl_ctx_st* Context;
};

// Whom the server must prove to be.
struct TTlsPeer {
    // The host name or IP address the connection was made to; the certificate must name it.
    std::string Host;
    // A certificate with exactly this SHA-256 fingerprint (FormatFingerprint's form) is
    // accepted whatever the verification says; empty trusts none beyond the trust store.
    std::string TrustedFingerprint;
};

// How a handshake ended, beyond its TIoResult.
struct TTlsHandshake {
    TIoResult Result = TIoResult::Failed;
    // Set when the certificate arrived but is not trusted; Error then holds the verification's
    // reason, such as "self-signed certificate" or "hostname mismatch".
    bool CertificateRefused = false;
    // OpenSSL's reason for a failed handshake, or why the certificate was refused.
    std::string Error;
    // The SHA-256 fingerprint of the server's certificate, once one arrived.
    std::string Fingerprint;
};

// "AB:CD:..." for the bytes of a digest.
std::string FormatFingerprint(const unsigned char* digest, std::size_t length);

// A TCP stream that is clear text until StartClient makes it a TLS client. Its calls
// mirror TTcpSocket's: every wait is bounded by a time-out and cut short by the abort
// signal. A secure channel belongs to one thread; only IsOpen and PeerAddress may be
// asked from another.
class TTlsChannel {
public:
    TTlsChannel() = default;
    explicit TTlsChannel(TTcpSocket socket) : Socket(std::move(socket)) {}
    TTlsChannel(TTlsChannel&& other) noexcept;
    TTlsChannel& operator=(TTlsChannel&& other) noexcept;
    ~TTlsChannel();

    // The client's handshake, all of it within timeoutMs. The certificate must verify
    // against the context's trust store and peer.Host, or bear peer.TrustedFingerprint.
    // With resume, the channel offers resume's session (the control connection's, which
    // servers that require session reuse demand) and takes only resume's certificate.
    // Nothing is sent over a channel whose handshake failed.
    TTlsHandshake StartClient(const std::shared_ptr<TTlsContext>& context, const TTlsPeer& peer,
                              const TTlsChannel* resume, int timeoutMs, const TAbortSignal& abort);

    bool IsOpen() const { return Socket.IsOpen(); }
    bool Secure() const { return Ssl != nullptr; }
    // Whether the handshake resumed the session offered.
    bool SessionReused() const;
    // "TLSv1.3" and the like; empty while in clear text.
    std::string Protocol() const;
    // The fingerprint of the server's certificate once the handshake succeeded.
    const std::string& PeerFingerprint() const { return Fingerprint; }

    TIoResult SendAll(std::string_view data, int timeoutMs, const TAbortSignal& abort);
    // Waits up to timeoutMs for data, then takes what is there (at most capacity bytes).
    // A TLS peer that closes the connection, with or without its close_notify, is Closed.
    TIoResult Receive(char* buffer, std::size_t capacity, std::size_t& received, int timeoutMs,
                      const TAbortSignal& abort);
    // Best effort, never blocks, and only in clear text: a secure channel's state belongs
    // to the thread that runs it, so this sends nothing there.
    void SendNow(std::string_view data);
    // Best effort, never blocks: the close_notify of a secure channel that is still sound.
    void CloseNotify();
    void Close();
    TSocketAddress PeerAddress() const { return Socket.PeerAddress(); }

private:
    // Runs one OpenSSL call until it stops asking to wait; its result, or a wait's outcome.
    template <typename TCall>
    TIoResult Drive(TCall call, int timeoutMs, const TAbortSignal& abort, bool deadlineWhole);
    void FreeSsl();

    TTcpSocket Socket;
    ssl_st* Ssl = nullptr;
    std::shared_ptr<TTlsContext> Context;
    std::string Fingerprint;
    // After a fatal error OpenSSL must not be asked to send anything more.
    bool Broken = false;
    // The last OpenSSL call saw the peer close the connection.
    bool PeerClosed = false;
};

}  // namespace orlith
