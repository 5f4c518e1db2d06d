#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/BusyFlags.h"
#include "core/Clock.h"
#include "core/Connection.h"
#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/MessagePump.h"
#include "exchange/ExportColumns.h"
#include "exchange/ExportHtmlReport.h"
#include "store/DataFolders.h"
#include "store/EventExportSnapshot.h"

namespace orlith {

enum class TExportFormat { TabDelimited, Urls, Html };

// ExportCaption of each command.
inline constexpr const char* kCopyingToClipboardCaption = "Copying to clipboard";
inline constexpr const char* kHtmlReportCaption = "Generating HTML report";
inline constexpr const char* kTabDelimitedReportCaption = "Generating tab-delimited report";

// What an export needs of the program.
struct TExportEnvironment {
    const TDataFolders& Folders;
    const std::string& ScramblingKey;
    const TFormatSettings& Format;
    // ExportRunning is set while an export runs; a second export is refused meanwhile.
    TBusyFlags& Busy;
    TMessagePump& Pump;
    // The report's "generated on".
    const TClock& Clock;
    TExportReportInfo Report = {};
    // Shared for the window; per process where several programs may export one day at once.
    TSnapshotCopies Copies = TSnapshotCopies::Shared;
};

// A contiguous run of records, top to bottom, as the grid selects them (grid row r shows
// record r - 1). Records beyond the day's last read as unreadable.
struct TRecordRange {
    std::uint32_t First = 0;
    // None: up to the day's last record.
    std::optional<std::uint32_t> Count;

    static TRecordRange All() { return {}; }
};

// What to export: records of one connection's day.
struct TExportRequest {
    TDb Connection;
    std::string ConnectionID;
    TDateTime Day = 0;
    TRecordRange Records;
    TExportColumns Columns;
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
std::string ExportProgressText(const std::string& caption, int percent);

enum class TExportOutcome {
    Done,
    // The day's files could not be copied or opened (also: the day has none); the
    // result is empty text, which the commands still deliver.
    SnapshotFailed,
    Aborted,
    // Another export is running; nothing was done.
    AlreadyRunning,
    // Only from SaveEventsToFile: the file could not be written (the user was told).
    FileFailed,
};

// Files keep CR LF; the desktop's clipboard takes LF.
enum class TLineEnds { CrLf, Lf };

struct TExportResult {
    TExportOutcome Outcome = TExportOutcome::Done;
    // Every line followed by its line end; empty unless Done.
    std::string Text;
    std::size_t Lines = 0;
};

// Takes the day's snapshot, builds the lines of the selected records in the given form
// and deletes the snapshot. A record that cannot be read or parsed gives "n/a" in every
// column of tab-delimited and HTML rows and no URL.
TExportResult RunEventExport(const TExportEnvironment& env, const TExportRequest& request,
                             TExportFormat format, TExportControl& control,
                             TLineEnds lineEnds = TLineEnds::CrLf);

}  // namespace orlith
