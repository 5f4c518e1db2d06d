#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/MessageDialog.h"

namespace orlith {

// "ftp" or "sftp" in any case, or the stored number 0 or 1; nothing for anything else.
std::optional<std::uint8_t> ParseProtocol(std::string_view text);
// "ftp" or "sftp"; "unknown" for a number out of range.
const char* ProtocolName(std::uint8_t protocol);
// The port a host that names none is reached on: 22 for SFTP, 21 for FTP.
std::int32_t DefaultPort(std::uint8_t protocol);
// The host as typed for the other protocol, proposed for this one: a port that is the other
// protocol's default becomes this one's; any other port, or none, stays.
std::string HostForProtocol(std::string_view hostAndPort, std::uint8_t protocol);
// The host as a list shows it: an SFTP one as "sftp://HOST[:PORT]", an FTP one as it is.
std::string ListedHost(const std::string& host, std::uint8_t protocol);

// A host key's SHA-256 fingerprint as OpenSSH prints it: "SHA256:" (in any case on input)
// and the 43 characters of unpadded base64, blanks around allowed. Empty stays empty;
// nothing for any other text.
std::optional<std::string> NormalizeSshFingerprint(std::string_view text);
// Refuses what NormalizeSshFingerprint does not take, and otherwise puts the canonical
// form into fingerprint.
std::string ValidateSshFingerprint(std::string& fingerprint, bool quiet, TMessageDialog& dialog);

inline constexpr std::string_view kSshFingerprintRefusal =
    " takes a host key's SHA-256 fingerprint as ssh-keygen -l prints it (SHA256:...), or "
    "nothing.";

}  // namespace orlith
