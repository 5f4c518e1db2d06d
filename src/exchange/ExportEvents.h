#pragma once

#include <cstdint>
#include <string>

#include "core/BusyFlags.h"
#include "core/Clock.h"
#include "core/Connection.h"
#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/MessagePump.h"
#include "exchange/ExportColumns.h"
#include "exchange/ExportControl.h"
#include "exchange/ExportHtmlReport.h"
#include "store/DataFolders.h"
#include "store/EventExportSnapshot.h"

namespace orlith {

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

// What to export: records of one connection's day.
struct TExportRequest {
    TDb Connection;
    std::string ConnectionID;
    TDateTime Day = 0;
    TRecordRange Records;
    TExportColumns Columns;
};

// Files keep CR LF; the desktop's clipboard takes LF.
enum class TLineEnds { CrLf, Lf };

struct TExportResult {
    TExportOutcome Outcome = TExportOutcome::Done;
    // Every line followed by its line end; empty unless Done.
    std::string Text;
    std::size_t Lines = 0;
    // The day's files hold more than its records: they are damaged after the last.
    bool DayDamaged = false;
    std::uint32_t DayRecords = 0;
};

// Takes the day's snapshot, builds the lines of the selected records in the given form
// and deletes the snapshot. A record that cannot be read or parsed gives "n/a" in every
// column of tab-delimited and HTML rows and no URL.
TExportResult RunEventExport(const TExportEnvironment& env, const TExportRequest& request,
                             TExportFormat format, TExportControl& control,
                             TLineEnds lineEnds = TLineEnds::CrLf);

}  // namespace orlith
