#pragma once

#include <string>
#include <string_view>

#include "exchange/ExportColumns.h"

namespace orlith {

// Appends one line, without its line break: the visible columns' texts, a tab put before
// a text only when the line so far is not empty. texts null means the record could not
// be read, and every column says so.
void AppendTabDelimitedLine(std::string& out, const TExportColumns& columns,
                            const TEventTexts* texts, std::string_view directory);

}  // namespace orlith
