#pragma once

#include <string>

#include "platform/TlsChannel.h"
#include "scan/FtpReply.h"

namespace orlith {

// The status texts of an FTP session's TLS steps. Each names what failed; a refused
// certificate's also gives its SHA-256 fingerprint, which the user may choose to trust.

// AUTH TLS answered with anything but 234: the session ends without a word in clear text.
std::string TlsRefusedText(const TFtpReply& reply);
// PBSZ or PROT refused: the data connections could not be protected.
std::string DataProtectionRefusedText(const std::string& command, const TFtpReply& reply);
// The server sent more after its 234, which a man in the middle may have put there.
std::string TlsInjectionText();
// TLS could not be set up on this machine.
std::string TlsUnavailableText(const std::string& error);
// A handshake that failed, timed out (within timeoutMs) or was refused for its certificate,
// on the control connection or on a data connection.
std::string TlsHandshakeText(const TTlsHandshake& handshake, int timeoutMs, bool dataConnection);
// The fingerprint of the certificate a status text says was refused; empty when the text
// names none.
std::string RefusedCertificateFingerprint(const std::string& statusText);

}  // namespace orlith
