#include "cli/VisibleText.h"

#include <algorithm>
#include <cstdio>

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
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0U;
        if (c == '\\') {
            visible += "\\\\";
        } else if (c == '\t') {
            visible += "\\t";
        } else if (c == '\n') {
            visible += "\\n";
        } else if (c == '\r') {
            visible += "\\r";
        } else if (c < 0x20 || c == 0x7F) {
            visible += Hex("\\x%02x", c);
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            visible += Hex("\\u%04x", next);  // U+0080 to U+009F in UTF-8
            ++i;
        } else {
            visible += static_cast<char>(c);
        }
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
