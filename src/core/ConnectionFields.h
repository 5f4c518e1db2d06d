#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/ConnectionTable.h"
#include "core/MessageDialog.h"

namespace orlith {

// The typing rules of the connection fields: what each one refuses and how long it may be.
inline constexpr std::size_t kConnectionNameMaxLength = 20;
inline constexpr std::size_t kFieldMaxLength = 255;
inline constexpr std::string_view kConnectionNameForbiddenKeys = "*?\"<>|";
inline constexpr std::string_view kHostAllowedKeys =
    "\bABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.:";

enum class TKeyMode { Forbidden, Allowed };

// The text with every refused character removed, as a filtered edit field keeps it.
std::string FilterKeys(std::string_view text, std::string_view keys, TKeyMode mode);

// True when no other connection bears exactly this name. "Other" skips the connection
// being renamed (SelectedConnection) or, during an import, the one just appended.
bool IsConnectionNameFree(const TConnectionTable& table, std::string_view name,
                          bool importInProgress);

// Returns error; unless quiet, also shows it with its second line as an "Invalid Data"
// warning. Every field check of the program reports this way.
std::string RefuseInvalidData(std::string_view error, std::string_view secondLine, bool quiet,
                              TMessageDialog& dialog);

// Each check returns its error text, empty when the value passes; unless quiet, a failure
// is also shown as an "Invalid Data" warning.
std::string ValidateConnectionName(const TConnectionTable& table, bool importInProgress,
                                   std::string_view name, bool quiet, TMessageDialog& dialog);
std::string ValidateFTPHost(std::string_view host, bool quiet, TMessageDialog& dialog);
std::string ValidateUsername(std::string_view username, bool quiet, TMessageDialog& dialog);

// "" gives "/", "pub/" gives "/pub", "//" gives "/".
std::string NormalizeRemoteDirectory(std::string_view directory);

}  // namespace orlith
