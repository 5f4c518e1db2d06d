/*
 * Byte-level text helpers: trimming, ASCII lowercasing, collapsing server replies, cutting at
 * UTF-8 boundaries, parsing integers and host:port, and checking UTF-8 and control characters.
 * Where characters matter, text is taken as UTF-8. Utf8CharacterBytes is the shared decoder
 * beneath IsValidUtf8 and ControlCharacterBytes.
 */
#include "core/Text.h"

#include <algorithm>
#include <charconv>

namespace orlith {
namespace {

bool IsTrimmed(char c) {
    // Every byte up to the blank is trimmed, so tab, CR, LF and other C0 bytes go. DEL and
    // non-ASCII bytes stay.
    return static_cast<unsigned char>(c) <= ' ';
}
bool IsReplySpace(char c) {
    return c == ' ' || c == '\r' || c == '\n';
}

}  // namespace

std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsTrimmed(text[begin])) ++begin;
    while (end > begin && IsTrimmed(text[end - 1])) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string CollapseReplyText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (const char c : text) {
        if (IsReplySpace(c)) {
            // A run met before any output leaves no pending blank, so leading space vanishes: "
            // 226 OK\r\n" becomes "226 OK ".
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) out += ' ';
        pendingSpace = false;
        out += c;
    }
    if (pendingSpace) out += ' ';
    return out;
}

std::string CutAtCharacter(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    constexpr std::string_view kMark = "...";
    // Room for the mark is taken first. For 10 bytes and maxBytes 6, the cut lands at 3 (earlier
    // if inside a character), and "..." makes 6. For maxBytes 2, the cut is 0 and the result is
    // "..".
    std::size_t cut = maxBytes > kMark.size() ? maxBytes - kMark.size() : 0;
    // Back to the first byte of the character the cut falls into.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    std::string out(text.substr(0, cut));
    out += kMark.substr(0, std::min(kMark.size(), maxBytes));
    return out;
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    // from_chars takes no '+', so one is dropped here. A second '+' is refused, so "++5" fails,
    // while "-5" goes on to from_chars.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow gives an error code, and trailing bytes such as "5x" leave end short. Both are
    // refused, as are leading blanks.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool SplitHostPort(std::string_view text, std::string& host, std::int32_t& port,
                   std::int32_t defaultPort) {
    const std::size_t colon = text.find(':');
    // A colon at the start does not count as a separator: ":21" is kept whole as an untrimmed host
    // with defaultPort, and the call reports success.
    if (colon == std::string_view::npos || colon == 0) {
        host = std::string(text);
        port = defaultPort;
        return true;
    }
    host = Trim(text.substr(0, colon));
    const auto parsed = ParseInt32(Trim(text.substr(colon + 1)));
    port = parsed.value_or(defaultPort);
    // "host:abc" and "host:" give host "host", defaultPort and false. "host: 2121 " gives 2121
    // because the port part is trimmed.
    return parsed.has_value();
}

bool HasControlCharacter(std::string_view text) {
    return std::ranges::any_of(
        text, [](char c) { return static_cast<unsigned char>(c) < ' ' || c == 0x7F; });
}

std::size_t CharacterCount(std::string_view text) {
    return static_cast<std::size_t>(std::ranges::count_if(
        text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::size_t Utf8CharacterBytes(std::string_view text, std::size_t at) {
    // at must lie inside text; there is no bounds check here.
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    // The second byte's range excludes overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) {
        length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 needs a second byte of at least A0 ("E0 80 80" would be an overlong zero), and ED at
        // most 9F. F0 and F4 bound the four-byte forms the same way.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A character whose lead announces more bytes than remain is malformed and counts 0.
    if (text.size() - at < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto byte = static_cast<unsigned char>(text[at + k]);
        if (byte < (k == 1 ? low : 0x80) || byte > (k == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = Utf8CharacterBytes(text, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::size_t ControlCharacterBytes(std::string_view text, std::size_t at) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c < 0x20 || c == 0x7F) return 1;
    const std::size_t length = Utf8CharacterBytes(text, at);
    // Only a byte from 0x80 to 0x9F that does not start a valid character counts as a lone C1
    // control. Other malformed bytes give 0.
    if (length == 0) return c <= 0x9F && c >= 0x80 ? 1 : 0;
    // U+0080 to U+009F encode as C2 80 to C2 9F.
    return length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) <= 0x9F ? 2 : 0;
}

}  // namespace orlith
