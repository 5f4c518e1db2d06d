#pragma once

#include <cstdint>
#include <string>

#include "core/DateTime.h"
#include "exchange/ExportColumns.h"
#include "exchange/ExportControl.h"

namespace orlith {

class TOrlith;

// What an export of selected events delivers, and where.
enum class TExportKind {
    // Tab-delimited lines ending in LF, given back for the clipboard.
    ClipboardText,
    // The ftp:// URLs of the selected files, lines ending in LF, given back for the clipboard.
    ClipboardUrls,
    // Written to Destination, lines ending in CR LF: the HTML report for a name ending in
    // ".htm" or ".html", tab-delimited text for any other.
    File,
};

// Selected rows of one connection's day, as the results page exports them.
struct TSelectionExport {
    TExportKind Kind = TExportKind::ClipboardText;
    // The connection's index in the table.
    std::int32_t Connection = -1;
    TDateTime Day = 0;
    TRecordRange Records;
    TExportColumns Columns;
    // The file of the File kind.
    std::string Destination;
};

struct TSelectionExportResult {
    TExportOutcome Outcome = TExportOutcome::Done;
    // What the clipboard kinds deliver; empty unless Done.
    std::string Text;
};

// Exports a selection with the store's key, which stays in the engine. control takes the
// kind's caption, shows the progress and stops the export (nothing is delivered then). A
// file that cannot be written has been shown through the message dialog.
TSelectionExportResult ExportSelection(TOrlith& engine, const TSelectionExport& selection,
                                       TExportControl& control);

}  // namespace orlith
