#pragma once

#include <string>
#include <string_view>

#include "core/MessageDialog.h"
#include "exchange/ExportEvents.h"
#include "exchange/ExportFileChoice.h"

namespace orlith {

// Creates or replaces the file with text. A failure is shown as "Cannot create file"
// with the path and the system's reason, under "Error: File creation failed"; the file
// may then be missing or incomplete.
bool WriteExportFile(const std::string& path, std::string_view text, TMessageDialog& dialog);

// The save command once the file is chosen: exports in the form the name asks for, with
// its caption, and writes the result unless the export was aborted or another one runs.
// A day whose snapshot cannot be taken writes an empty file.
TExportOutcome SaveEventsToFile(const TExportEnvironment& env, const TExportRequest& request,
                                const std::string& path, TExportControl& control,
                                TMessageDialog& dialog);

}  // namespace orlith
