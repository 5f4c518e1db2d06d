#pragma once

#include <string>
#include <string_view>

namespace orlith {

// Pieces of the manual pages.

// Text for a roff no-fill block of a manual page: backslashes and minus signs escaped, no
// line taken for a request.
std::string RoffLines(std::string_view text);

// The FILES section both manual pages end with: where the data lives.
inline constexpr std::string_view kManPageFilesSection =
    ".SH FILES\n"
    ".TP\n"
    ".I $XDG_CONFIG_HOME/Orlith/registry.sqlite3\n"
    "the settings store (connections, program options)\n"
    ".TP\n"
    ".I $XDG_DATA_HOME/Orlith\n"
    "snapshots and the events of each day\n";

}  // namespace orlith
