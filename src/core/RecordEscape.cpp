/*
 * Escapes a name's bytes below 0x20 into two printable-range bytes for stored records, and
 * reverses this when a record is read back.
 */
#include "core/RecordEscape.h"

namespace orlith {
namespace {

bool IsEscaped(char c) {
    return static_cast<unsigned char>(c) < 0x20;
}

}  // namespace

bool NeedsRecordEscape(std::string_view name) {
    for (const char c : name) {
        if (IsEscaped(c)) return true;
    }
    return false;
}

void AppendRecordEscaped(std::string& out, std::string_view name) {
    for (const char c : name) {
        if (IsEscaped(c)) {
            out += kRecordEscape;
            // A tab (0x09) becomes kRecordEscape followed by 'I' (0x49). The escape byte 0x10 is
            // itself below 0x20, so a literal one is stored as 0x10 'P' and round-trips.
            out += static_cast<char>(c + 0x40);
        } else {
            out += c;
        }
    }
}

std::string RecordUnescaped(std::string_view stored) {
    std::string name;
    name.reserve(stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // At the last byte there is no successor, so '\0' stands in and a trailing escape byte is
        // copied unchanged.
        const char next = i + 1 < stored.size() ? stored[i + 1] : '\0';
        if (stored[i] == kRecordEscape && next >= '@' && next <= '_') {
            name += static_cast<char>(next - 0x40);
            ++i;
        } else {
            name += stored[i];
        }
    }
    return name;
}

}  // namespace orlith
