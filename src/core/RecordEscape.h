#pragma once

#include <string>
#include <string_view>

namespace orlith {

// Snapshot lines and event records are cut at 0x08, tab, CR and LF, and sorted on the
// assumption that no name byte sorts below the 0x08 after it. A name's bytes below 0x20
// are therefore stored as kRecordEscape and the byte plus 0x40 ('@' to '_'); every other
// byte, so every name that needs no escape, stays as it is.
inline constexpr char kRecordEscape = '\x10';

bool NeedsRecordEscape(std::string_view name);
// Appends name in its stored form.
void AppendRecordEscaped(std::string& out, std::string_view name);
// The name a stored form stands for. An escape byte not followed by '@' to '_' is kept.
std::string RecordUnescaped(std::string_view stored);

}  // namespace orlith
