/*
 * Builds the translatable status texts for an FTP session's failed TLS steps, and finds a
 * certificate fingerprint inside any such text. Each builder hands a QT_TRANSLATE_NOOP source
 * string and its %1 and %2 arguments to ComposeStatus. Server replies are quoted on one shortened
 * line, and handshake timeouts are shown in whole seconds. RefusedCertificateFingerprint looks
 * only for the colon-separated hexadecimal form, so it works whatever language the surrounding
 * words were translated into.
 */
#include "scan/FtpTls.h"

#include <cctype>
#include <string_view>

#include "core/ConnectionFields.h"
#include "core/Text.h"
#include "core/Translation.h"

namespace orlith {
namespace {

// 32 pairs of hexadecimal digits with a colon between each two.
constexpr std::size_t kFingerprintLength = 32 * 3 - 1;

// The reply as one line, code first, cut short enough to leave room for what goes around it.
std::string Quoted(const TFtpReply& reply) {
    constexpr std::size_t kReplyRoom = 120;
    // The reply's lines, joined with CR LF by Text, follow the code. The result is collapsed to
    // one line by CollapseReplyText, cut with kReplyRoom as the bound, and then wrapped in double
    // quotes.
    return "\"" +
           CutAtCharacter(CollapseReplyText(std::to_string(reply.Code) + " " + reply.Text()),
                          kReplyRoom) +
           "\"";
}

}  // namespace

std::string TlsRefusedText(const TFtpReply& reply) {
    // The quoted reply, such as "500 ...", fills %1.
    return ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                           "The server does not offer TLS: it answered AUTH TLS "
                                           "with %1. Nothing else was sent."),
                         {Quoted(reply)});
}

std::string DataProtectionRefusedText(const std::string& command, const TFtpReply& reply) {
    // %1 is the refused command exactly as the caller passes it, and %2 is the server's quoted
    // answer.
    return ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                           "The server refused to protect the data connections: it "
                                           "answered %1 with %2."),
                         {command, Quoted(reply)});
}

std::string TlsInjectionText() {
    return ComposeStatus(
        QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                          "The server sent more after agreeing to TLS; nothing else was sent."));
}

std::string TlsUnavailableText(const std::string& error) {
    return ComposeStatus(
        QT_TRANSLATE_NOOP("orlith::TStatusTexts", "TLS cannot be set up on this computer: %1."),
        {error});
}

std::string TlsHandshakeText(const TTlsHandshake& handshake, int timeoutMs, bool dataConnection) {
    // A refused certificate comes before the timeout and error cases. Only its text carries the
    // fingerprint, which RefusedCertificateFingerprint can then pick out of the status.
    if (handshake.CertificateRefused)
        return ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                               "The server's certificate is not trusted (%1). Its "
                                               "SHA-256 fingerprint is %2."),
                             {handshake.Error, handshake.Fingerprint});
    // The limit is shown in whole seconds, rounded up so that it never shows 0. For example, 1500
    // ms becomes 2, 15000 ms becomes 15 and 1 ms becomes 1.
    if (handshake.Result == TIoResult::TimedOut)
        return ComposeStatus(
            dataConnection
                ? QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                    "The TLS handshake on the data connection did not "
                                    "finish within %1 seconds.")
                : QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                    "The TLS handshake did not finish within %1 seconds."),
            {std::to_string((timeoutMs + 999) / 1000)});
    std::string reason = handshake.Error;
    // This exact error text, for a connection that closed during the handshake, is replaced by a
    // plain phrase. An empty error gets a stated placeholder, so %1 is never blank.
    if (reason == "unexpected eof while reading")
        reason = ComposeStatus(
            QT_TRANSLATE_NOOP("orlith::TStatusTexts", "the server closed the connection"));
    if (reason.empty())
        reason = ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts", "no reason given"));
    return ComposeStatus(
        dataConnection ? QT_TRANSLATE_NOOP("orlith::TStatusTexts",
                                           "The TLS handshake on the data connection failed: %1.")
                       : QT_TRANSLATE_NOOP("orlith::TStatusTexts", "The TLS handshake failed: %1."),
        {reason});
}

// Found by its own form, so that the status text may be in any language.
std::string RefusedCertificateFingerprint(const std::string& statusText) {
    // Matches exactly kFingerprintLength (95) characters from start. Positions 2, 5, 8 and so on
    // must be colons, and all the others hexadecimal digits in either case. The caller's loop
    // keeps start + 95 within the text.
    const auto fingerprintAt = [&statusText](std::size_t start) {
        for (std::size_t i = 0; i < kFingerprintLength; ++i) {
            const char c = statusText[start + i];
            if (i % 3 == 2 ? c != ':' : !std::isxdigit(static_cast<unsigned char>(c))) return false;
        }
        return true;
    };
    // Scans left to right, and the first match wins. The result of NormalizeTlsFingerprint is
    // returned, or an empty string when that yields no value.
    for (std::size_t start = 0; start + kFingerprintLength <= statusText.size(); ++start)
        if (fingerprintAt(start))
            return NormalizeTlsFingerprint(statusText.substr(start, kFingerprintLength))
                .value_or("");
    return {};
}

}  // namespace orlith
