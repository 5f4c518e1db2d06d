/*
 * Handles a connection's protocol word, default port and listed host form, and checks an SSH host
 * key fingerprint. Parsing and naming go through the shared named-value table. HostForProtocol
 * rewrites only a port that is the other protocol's default. NormalizeSshFingerprint checks
 * length, prefix and base64 alphabet, and ValidateSshFingerprint turns its refusal into a user
 * message or stores the canonical form.
 */
#include "core/ProtocolFields.h"

#include <algorithm>

#include "core/Connection.h"
#include "core/ConnectionFields.h"
#include "core/NamedValues.h"
#include "core/Text.h"
#include "core/Translation.h"

namespace orlith {
namespace {

constexpr const char* kProtocolNames[] = {"ftp", "sftp"};
// Ties the table length to kLastProtocol, so a protocol added without its word fails to compile.
static_assert(std::size(kProtocolNames) == kLastProtocol + 1);
constexpr std::string_view kSha256Prefix = "SHA256:";
// 32 bytes in base64 without its one padding character.
constexpr std::size_t kSha256Base64Length = 43;

bool IsBase64Character(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

}  // namespace

std::optional<std::uint8_t> ParseProtocol(std::string_view text) {
    return ParseNamedValue(kProtocolNames, text);
}

const char* ProtocolName(std::uint8_t protocol) {
    return NameOfValue(kProtocolNames, protocol);
}

std::int32_t DefaultPort(std::uint8_t protocol) {
    // Any value other than prSftp, out-of-range ones included, gets the FTP port.
    return protocol == prSftp ? kSftpDefaultPort : kDefaultFTPPort;
}

std::string HostForProtocol(std::string_view hostAndPort, std::uint8_t protocol) {
    // The default port of the opposite protocol. Switching to SFTP, "host:21" becomes "host:22",
    // while "host:2121" and "host" stay as typed.
    const std::int32_t other = DefaultPort(protocol == prSftp ? prFtp : prSftp);
    std::string host;
    std::int32_t port = 0;
    // SplitHostPort gives a host without a port the FTP default. Without this colon test, a bare
    // "host" switched to SFTP would wrongly gain ":22".
    const bool namesPort = hostAndPort.find(':') != std::string_view::npos;
    if (!namesPort || !SplitHostPort(hostAndPort, host, port) || port != other)
        return std::string(hostAndPort);
    return host + ":" + std::to_string(DefaultPort(protocol));
}

std::string ListedHost(const std::string& host, std::uint8_t protocol) {
    return protocol == prSftp ? "sftp://" + host : host;
}

std::optional<std::string> NormalizeSshFingerprint(std::string_view text) {
    const std::string trimmed = Trim(text);
    // Blank or empty input is accepted as empty, which is how the field is cleared.
    if (trimmed.empty()) return std::string();
    // Exactly 7 prefix characters plus 43 digest characters. The prefix is compared
    // case-insensitively, so "sha256:" passes and is rewritten as "SHA256:".
    if (trimmed.size() != kSha256Prefix.size() + kSha256Base64Length ||
        AsciiLower(trimmed.substr(0, kSha256Prefix.size())) != AsciiLower(kSha256Prefix))
        return std::nullopt;
    const std::string_view digest = std::string_view(trimmed).substr(kSha256Prefix.size());
    // The last character carries 4 bits of the digest and 2 zero bits.
    if (!std::ranges::all_of(digest, IsBase64Character) ||
        std::string_view("AEIMQUYcgkosw048").find(digest.back()) == std::string_view::npos)
        return std::nullopt;
    // The digest keeps its case, since base64 letters differ by case.
    return std::string(kSha256Prefix) + std::string(digest);
}

std::string ValidateSshFingerprint(std::string& fingerprint, bool quiet, TMessageDialog& dialog) {
    const auto canonical = NormalizeSshFingerprint(fingerprint);
    if (!canonical)
        return RefuseInvalidData(
            ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                             "Trusted host key is not a SHA-256 fingerprint.")),
            ComposeMessage(
                QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                  "Please enter it as ssh-keygen -l prints it (SHA256:...), or "
                                  "clear the field.")),
            quiet, dialog);
    // On success the caller's text becomes the canonical form, and an empty string is returned,
    // meaning nothing was refused.
    fingerprint = *canonical;
    return {};
}

}  // namespace orlith
