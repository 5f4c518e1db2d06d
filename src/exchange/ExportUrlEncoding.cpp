/*
 * Percent-encodes URL parts with one loop, PercentEncode, whose keep predicate decides for each
 * byte whether it stays literal. The two public functions differ only in that predicate.
 */
#include "exchange/ExportUrlEncoding.h"

namespace orlith {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

bool IsSubDelim(unsigned char c) {
    return std::string_view("!$&'()*+,;=").find(static_cast<char>(c)) != std::string_view::npos;
}

template <typename Keep>
std::string PercentEncode(std::string_view text, Keep keep) {
    // Each encoded byte becomes its high hex digit, then its low one: a space, 0x20, gives "%20".
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // As unsigned char, bytes from 0x80 up shift to an index of 8 to 15 rather than a negative
        // value.
        const auto c = static_cast<unsigned char>(ch);
        if (keep(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0x0F];
        }
    }
    return out;
}

}  // namespace

std::string PercentEncodeUserInfo(std::string_view text) {
    return PercentEncode(text, [](unsigned char c) { return IsUnreserved(c) || IsSubDelim(c); });
}

std::string PercentEncodePath(std::string_view path) {
    return PercentEncode(path, [](unsigned char c) {
        // Unlike user information, a path keeps ":", "@" and "/" literally, and it encodes ";".
        return IsUnreserved(c) || (IsSubDelim(c) && c != ';') || c == ':' || c == '@' || c == '/';
    });
}

}  // namespace orlith
