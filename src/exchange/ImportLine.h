#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/Connection.h"
#include "core/FieldRules.h"

namespace orlith {

// One line of the connection configuration file: 23 tab-separated fields, then up to five
// optional ones: 24 the listing method (auto, recursive or walk; empty is auto), 25 the TLS
// mode, 26 the trusted certificate fingerprint, 27 the protocol (ftp or sftp; empty is
// ftp), 28 the trusted SSH host key fingerprint. A key file is never imported: a file from
// elsewhere must not make the user's key log in to the server it names.
inline constexpr std::int32_t kImportFieldCount = 23;
inline constexpr std::int32_t kImportListingMethodField = 24;
inline constexpr std::int32_t kImportMaxFieldCount = 28;
// Field 25 or 27 when it names no TLS mode or protocol: CheckCandidate refuses it.
inline constexpr std::uint8_t kUnknownImportTlsMode = 0xFF;
inline constexpr std::uint8_t kUnknownImportProtocol = 0xFF;
inline constexpr const char* kIncorrectFieldCountError = "Incorrect number of fields";

// A flag field is false only when it reads "0" once blanks around it are trimmed.
bool ImportFlag(std::string_view field);

// The host field without a leading "ftp://" (any case, only when longer than six
// characters), then without one trailing "/".
std::string ImportHost(std::string_view field);

// Whether a line of that many fields can be imported: 23 to 28.
constexpr bool IsImportFieldCount(std::int32_t count) {
    return count >= kImportFieldCount && count <= kImportMaxFieldCount;
}

// Field 25: empty (off), or ParseTlsMode's words and numbers, blanks around allowed;
// kUnknownImportTlsMode for anything else.
std::uint8_t ImportTlsMode(std::string_view field);
// Field 27: empty (ftp), or ParseProtocol's words and numbers, blanks around allowed;
// kUnknownImportProtocol for anything else.
std::uint8_t ImportProtocol(std::string_view field);

// Stores the line's fields into the candidate (text fields exactly as written, fields 19
// and 20 still naming their list files, field 26 as written until the candidate's check
// puts it into its canonical form) and returns how many fields the line holds. A missing
// optional field leaves its default; fields past the 28th are counted, not stored; a
// listing method that is not known is left automatic (ImportListingMethodError tells it).
std::int32_t ParseImportLine(std::string_view line, TDb& candidate);

// The error text, followed by CR, of a line whose listing method field is not known; empty
// when the line has none or a known one.
std::string ImportListingMethodError(std::string_view line);

enum class TListFileLoad { NoFile, Loaded, NotFound, Unreadable, Refused };

// Replaces a list-file field (field 19 or 20) by the content of the file it names and
// appends the error text, followed by CR, when that fails. The name is relative to
// listFolder, the import file's folder, and must stay inside it, links followed; the
// content must pass the rule of the filter it becomes. The error names the file as written.
TListFileLoad LoadImportListField(std::string& field, TTextField rule,
                                  const std::filesystem::path& listFolder, std::string& errors);

}  // namespace orlith
