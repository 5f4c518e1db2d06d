/*
 * Turns raw text into a form a terminal shows literally and back again, and builds one-line
 * messages from it. VisibleText walks the text once, escaping the backslash, tab, line ends and
 * the control forms ControlCharacterBytes finds, and copies every other character whole.
 * TextFromVisible reverses only escapes VisibleText could have produced, so a round trip gives
 * back the original bytes. MessageLine splits text on CR or LF and passes each line through
 * VisibleText.
 */
#include "cli/VisibleText.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "core/Text.h"

namespace orlith {
namespace {

std::string Hex(const char* format, unsigned value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

std::string VisibleText(std::string_view text) {
    std::string visible;
    visible.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t control = ControlCharacterBytes(text, i);
        // The backslash is escaped too, or a literal "\x1b" in server text could not be told from
        // an escaped ESC by TextFromVisible.
        if (c == '\\') {
            visible += "\\\\";
        } else if (c == '\t') {
            visible += "\\t";
        } else if (c == '\n') {
            visible += "\\n";
        } else if (c == '\r') {
            visible += "\\r";
        } else if (control == 1) {
            visible += Hex("\\x%02x", c);
        } else if (control == 2) {
            visible += Hex("\\u%04x", static_cast<unsigned char>(text[i + 1]));
        } else {
            // A whole character at once: its continuation bytes are no controls.
            const std::size_t length = std::max<std::size_t>(1, Utf8CharacterBytes(text, i));
            visible += text.substr(i, length);
            i += length;
            continue;
        }
        // Skips both bytes of a two-byte form; the max keeps the loop moving should control be 0
        // on an escaped character.
        i += std::max<std::size_t>(1, control);
    }
    return visible;
}

std::optional<std::string> TextFromVisible(std::string_view visible) {
    std::string text;
    text.reserve(visible.size());
    for (std::size_t i = 0; i < visible.size(); ++i) {
        if (visible[i] != '\\') {
            text += visible[i];
            continue;
        }
        // A backslash as the last character has nothing to escape and is refused.
        if (++i == visible.size()) return std::nullopt;
        const char kind = visible[i];
        const std::size_t digits = kind == 'x' ? 2 : kind == 'u' ? 4 : 0;
        if (digits == 0) {
            switch (kind) {
                case '\\':
                    text += '\\';
                    break;
                case 't':
                    text += '\t';
                    break;
                case 'n':
                    text += '\n';
                    break;
                case 'r':
                    text += '\r';
                    break;
                default:
                    return std::nullopt;
            }
            continue;
        }
        unsigned value = 0;
        const std::string_view hex = visible.substr(i + 1, digits);
        const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        // A short tail such as "\x1" gives fewer digits than required and is refused.
        if (hex.size() != digits || error != std::errc() || end != hex.data() + hex.size())
            return std::nullopt;
        // Only what VisibleText writes: C0, DEL and a C1 byte outside UTF-8 as \x, C1 in
        // UTF-8 as \u.
        const bool c1 = value >= 0x80 && value <= 0x9F;
        if (kind == 'x' ? (value >= 0x20 && value != 0x7F && !c1) : !c1) return std::nullopt;
        if (kind == 'u') text += static_cast<char>(0xC2);
        text += static_cast<char>(value);
        // Together with the loop's ++i this steps past the last hex digit.
        i += digits;
    }
    return text;
}

std::string MessageLine(std::string_view text) {
    std::string line = "orlithctl:";
    while (!text.empty()) {
        // npos becomes the text's size, so the last line needs no line end.
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        // Empty lines are dropped: "a\r\rb" gives "orlithctl: a b".
        if (end > 0) line += ' ' + VisibleText(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return line;
}

}  // namespace orlith
