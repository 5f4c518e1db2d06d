/*
 * Escapes plain text so roff shows it literally in a no-fill block.
 */
#include "core/RoffText.h"

namespace orlith {

std::string RoffLines(std::string_view text) {
    std::string roff;
    bool lineStart = true;
    for (const char c : text) {
        // The zero-width "\&" keeps a leading '.' or '\'' from being read as a request: ".SH"
        // becomes "\&.SH".
        if (lineStart && (c == '.' || c == '\'')) roff += "\\&";
        if (c == '\\') {
            roff += "\\e";
        } else if (c == '-') {
            roff += "\\-";
        } else {
            roff += c;
        }
        lineStart = c == '\n';
    }
    return roff;
}

}  // namespace orlith
