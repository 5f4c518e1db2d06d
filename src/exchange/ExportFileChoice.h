#pragma once

#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/MessageDialog.h"
#include "exchange/ExportControl.h"

namespace orlith {

// Choosing the file an export is saved to, before anything is read.

// A name whose extension, in lower case, is ".html" or ".htm" gets the HTML report; any
// other name, also one without an extension, tab-delimited text.
TExportFormat SaveFormatFor(std::string_view path);

// The save dialog's file types.
enum class TSaveFileType { Text, WebPage, AnyFile };

// The name the chosen type completes: one without an extension gets ".html" for a web
// page and ".txt" otherwise; one with an extension keeps it (and the extension decides
// the form, SaveFormatFor).
std::string CompleteSaveName(std::string_view path, TSaveFileType type);

// The name the save dialog proposes: "<connection name> <YYYY-MM-DD>.txt", a "/" of the
// connection's name written as "-" so that the name stays one file.
std::string ProposedSaveName(std::string_view connectionName, TDateTime day);

// Before a chosen file is replaced: true when it does not exist or the user says Yes
// (a No sends the user back to choosing a file).
bool ConfirmReplaceFile(const std::string& path, TMessageDialog& dialog);

}  // namespace orlith
