#include "cli/VisibleText.h"

#include <algorithm>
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
        i += std::max<std::size_t>(1, control);
    }
    return visible;
}

std::string MessageLine(std::string_view text) {
    std::string line = "orlithctl:";
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        if (end > 0) line += ' ' + VisibleText(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return line;
}

}  // namespace orlith
