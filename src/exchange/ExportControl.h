#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/Translation.h"

namespace orlith {

// What an export is asked for and how it went, without what it reads the store with: a
// front end that only starts exports, follows their progress and stops them needs this.

enum class TExportFormat { TabDelimited, Urls, Html };

// ExportCaption of each command.
inline constexpr const char* kCopyingToClipboardCaption = "Copying to clipboard";
inline constexpr const char* kHtmlReportCaption = "Generating HTML report";
inline constexpr const char* kTabDelimitedReportCaption = "Generating tab-delimited report";

// A contiguous run of records, top to bottom, as the grid selects them (grid row r shows
// record r - 1). Records beyond the day's last read as unreadable.
struct TRecordRange {
    std::uint32_t First = 0;
    // None: up to the day's last record.
    std::optional<std::uint32_t> Count;

    static TRecordRange All() { return {}; }
};

// The state of the export in progress, as the window shows it and the exit command
// sets it.
struct TExportControl {
    std::string Caption;
    // Cleared when an export starts and tested before each row; when set, the export
    // stops after the current row and delivers nothing.
    bool AbortRequested = false;
    // Called at the start (0), every 1000th grid row and at the end (100); messages are
    // let run after each call.
    std::function<void(int percent)> ShowProgress;
};

// The progress label: caption, " - ", percent, "%".
inline std::string ExportProgressText(const std::string& caption, int percent) {
    return ComposeStatus(QT_TRANSLATE_NOOP("orlith::TStatusTexts", "%1 - %2%"),
                         {caption, std::to_string(percent)});
}

enum class TExportOutcome {
    Done,
    // The day's files could not be copied or opened (also: the day has none); the
    // result is empty text, which the commands still deliver.
    SnapshotFailed,
    Aborted,
    // Another export is running; nothing was done.
    AlreadyRunning,
    // Only from a save to a file: the file could not be written (the user was told).
    FileFailed,
    // Only from the engine: no connection has that index; nothing was done.
    NoConnection,
};

}  // namespace orlith
