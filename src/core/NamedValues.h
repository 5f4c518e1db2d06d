#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace orlith {

// A small stored number and its word, e.g. a TLS mode or a protocol: names[n] is the word
// of n.

// The number whose word text is, in any case, or the number itself written out; nothing
// for anything else.
std::optional<std::uint8_t> ParseNamedValue(std::span<const char* const> names,
                                            std::string_view text);
// The word of value; "unknown" for a number out of range.
const char* NameOfValue(std::span<const char* const> names, std::uint8_t value);

}  // namespace orlith
