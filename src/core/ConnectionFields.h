#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/ConnectionTable.h"
#include "core/FieldRules.h"
#include "core/MessageDialog.h"

namespace orlith {

// True when no connection but the one at skipped (the one being renamed, or the one an
// import just appended; -1 for a new one) bears exactly this name.
bool IsConnectionNameFree(const TConnectionTable& table, std::string_view name,
                          std::int32_t skipped);

// Returns error; unless quiet, also shows it with its second line, if any, on a line below as
// an "Invalid Data" warning. Both come in the user's language already (ComposeMessage). Every
// field check of the program reports this way.
std::string RefuseInvalidData(std::string_view error, std::string_view secondLine, bool quiet,
                              TMessageDialog& dialog);

// Each check returns its error text, empty when the value passes; unless quiet, a failure
// is also shown as an "Invalid Data" warning.
std::string ValidateConnectionName(const TConnectionTable& table, std::int32_t skipped,
                                   std::string_view name, bool quiet, TMessageDialog& dialog);
// A port, when the host names one, is a whole number from 1 to 65535.
std::string ValidateFTPHost(std::string_view host, bool quiet, TMessageDialog& dialog);
std::string ValidateUsername(std::string_view username, bool quiet, TMessageDialog& dialog);
// Refuses, as RefuseFieldText does, what the field's edit would not take.
std::string ValidateFieldText(TTextField field, std::string_view text, bool quiet,
                              TMessageDialog& dialog);

// "off", "explicit" or "implicit" in any case, or the stored number 0, 1 or 2; nothing
// for anything else.
std::optional<std::uint8_t> ParseTlsMode(std::string_view text);
// "off", "explicit" or "implicit"; "unknown" for a number out of range.
const char* TlsModeName(std::uint8_t mode);
std::string ValidateTlsMode(std::uint8_t mode, bool quiet, TMessageDialog& dialog);
// A SHA-256 fingerprint in the canonical form "AB:CD:..." (32 pairs), from 64 hex digits in
// any case, the pairs either all or not at all separated by colons, blanks around allowed.
// Empty stays empty; nothing for any other text.
std::optional<std::string> NormalizeTlsFingerprint(std::string_view text);
// Refuses what NormalizeTlsFingerprint does not take, and otherwise puts the canonical
// form into fingerprint.
std::string ValidateTlsFingerprint(std::string& fingerprint, bool quiet, TMessageDialog& dialog);

// "" gives "/", "pub/" gives "/pub", "//" gives "/".
std::string NormalizeRemoteDirectory(std::string_view directory);

}  // namespace orlith
