#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orlith {

// Drops leading and trailing blanks and control characters.
std::string Trim(std::string_view text);

// The text with A-Z made a-z and every other byte kept: for keywords and extensions,
// whatever the locale.
std::string AsciiLower(std::string_view text);

// A single-line form of a server reply: CR, LF and blank runs become one blank, leading
// white space goes, a trailing run stays as one blank.
std::string CollapseReplyText(std::string_view text);

// At most maxBytes of text, cut before a UTF-8 character that would not fit whole and
// then marked with "..." (counted in maxBytes).
std::string CutAtCharacter(std::string_view text, std::size_t maxBytes);

// A whole decimal number in 32 bits with an optional sign, nothing else.
std::optional<std::int32_t> ParseInt32(std::string_view text);

inline constexpr std::int32_t kDefaultFTPPort = 21;

// Splits "host[:port]"; a host that names no port is given defaultPort. False when a port
// part is present but not a whole number; the port is then defaultPort and the host still
// set.
bool SplitHostPort(std::string_view text, std::string& host, std::int32_t& port,
                   std::int32_t defaultPort = kDefaultFTPPort);

// Any character below a blank, or DEL.
bool HasControlCharacter(std::string_view text);
// UTF-8 characters, not bytes: what a field's length limit counts.
std::size_t CharacterCount(std::string_view text);
// Well-formed UTF-8: no stray or missing continuation byte, no overlong form, no surrogate,
// nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);
// The bytes of the well-formed UTF-8 character that starts at text[at], or 0.
std::size_t Utf8CharacterBytes(std::string_view text, std::size_t at);
// The bytes of the control character that starts at text[at], a character boundary: a C0
// byte or DEL (1), a byte from 0x80 to 0x9F outside a UTF-8 character (1), or U+0080 to
// U+009F in UTF-8 (2); 0 for anything else.
std::size_t ControlCharacterBytes(std::string_view text, std::size_t at);

}  // namespace orlith
