/*
 * Converts between a small stored number and its word by position in a names table. A number out
 * of the table reads "unknown", and text matching neither a word nor an index gives nothing.
 */
#include "core/NamedValues.h"

#include <string>

#include "core/Text.h"

namespace orlith {

std::optional<std::uint8_t> ParseNamedValue(std::span<const char* const> names,
                                            std::string_view text) {
    const std::string word = AsciiLower(text);
    for (std::size_t value = 0; value < names.size(); ++value) {
        // Only the input is lowered, so each table word must already be lowercase. The index
        // counts only as std::to_string writes it: for names {"ftp","sftp"}, "SFTP" and "1" give
        // 1, but "01" and "+1" give nothing.
        if (word == names[value] || word == std::to_string(value))
            return static_cast<std::uint8_t>(value);
    }
    return std::nullopt;
}

const char* NameOfValue(std::span<const char* const> names, std::uint8_t value) {
    return value < names.size() ? names[value] : "unknown";
}

}  // namespace orlith
