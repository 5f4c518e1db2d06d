#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/Connection.h"

namespace orlith {

// The list files of one exported connection, as the line names them; empty for none.
struct TExportListFiles {
    std::string FileTypes;
    std::string Directories;
};

// The connection as a line of the import file, all 26 fields and no line end, so that
// its import stores the same settings. The password only when withPassword, else empty.
// None when a field holds a tab, CR or LF, which a line cannot carry.
std::optional<std::string> ExportConnectionLine(const TDb& db, const TExportListFiles& lists,
                                                bool withPassword);

// A filter as the import reads it from its list file: one entry a line, each followed by
// LF; empty for an empty filter.
std::string ExportListFileText(std::string_view filter);

}  // namespace orlith
