#include "scan/FtpTls.h"

#include <string_view>

#include "core/ConnectionFields.h"
#include "core/Text.h"

namespace orlith {
namespace {

constexpr const char* kRefusedFingerprintLead = "Its SHA-256 fingerprint is ";
// 32 pairs of hexadecimal digits with a colon between each two.
constexpr std::size_t kFingerprintLength = 32 * 3 - 1;

// The reply as one line, code first, cut short enough to leave room for what goes around it.
std::string Quoted(const TFtpReply& reply) {
    constexpr std::size_t kReplyRoom = 120;
    return "\"" +
           CutAtCharacter(CollapseReplyText(std::to_string(reply.Code) + " " + reply.Text()),
                          kReplyRoom) +
           "\"";
}

}  // namespace

std::string TlsRefusedText(const TFtpReply& reply) {
    return "The server does not offer TLS: it answered AUTH TLS with " + Quoted(reply) +
           ". Nothing else was sent.";
}

std::string DataProtectionRefusedText(const std::string& command, const TFtpReply& reply) {
    return "The server refused to protect the data connections: it answered " + command + " with " +
           Quoted(reply) + ".";
}

std::string TlsInjectionText() {
    return "The server sent more after agreeing to TLS; nothing else was sent.";
}

std::string TlsUnavailableText(const std::string& error) {
    return "TLS cannot be set up on this computer: " + error + ".";
}

std::string TlsHandshakeText(const TTlsHandshake& handshake, int timeoutMs, bool dataConnection) {
    const std::string where = dataConnection ? " on the data connection" : "";
    if (handshake.CertificateRefused)
        return "The server's certificate is not trusted (" + handshake.Error + "). " +
               kRefusedFingerprintLead + handshake.Fingerprint + ".";
    if (handshake.Result == TIoResult::TimedOut)
        return "The TLS handshake" + where + " did not finish within " +
               std::to_string((timeoutMs + 999) / 1000) + " seconds.";
    std::string reason = handshake.Error;
    if (reason == "unexpected eof while reading") reason = "the server closed the connection";
    return "The TLS handshake" + where +
           " failed: " + (reason.empty() ? "no reason given" : reason) + ".";
}

std::string RefusedCertificateFingerprint(const std::string& statusText) {
    const std::size_t lead = statusText.find(kRefusedFingerprintLead);
    if (lead == std::string::npos) return {};
    const std::size_t start = lead + std::string_view(kRefusedFingerprintLead).size();
    return NormalizeTlsFingerprint(statusText.substr(start, kFingerprintLength)).value_or("");
}

}  // namespace orlith
