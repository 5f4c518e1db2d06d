/*
 * Wraps one connection's snapshot check so an alert carries a file of the events that check added.
 * ParseAndCompare notes today's event file base and record count before comparing.
 * CommitAfterCheck commits the snapshot, then launches any pending alert with a temporary
 * tab-delimited export of the records added since. ParseAndCompare must come first, because the
 * commit clears Base.
 */
#include "engine/CheckEventsForAlerts.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/MessagePump.h"
#include "engine/Orlith.h"
#include "exchange/ExportEvents.h"
#include "platform/FileEntries.h"
#include "platform/FileHandle.h"
#include "store/EventDayExtent.h"
#include "store/EventRecord.h"

namespace orlith {

TCompareOutcome TCheckEventsForAlerts::ParseAndCompare(const TCheckContext& context,
                                                       std::int32_t connection,
                                                       TDateTime checkStart, TTextLines& listing,
                                                       const std::vector<std::string>& unread,
                                                       TCheckCounts& counts) {
    // Taken before the comparison writes anything, so RecordsBefore counts only records from
    // earlier checks of the day.
    Base = DayBase(connection);
    RecordsBefore = DayRecords(*Base);
    return Snapshots.ParseAndCompare(context, connection, checkStart, listing, unread, counts);
}

void TCheckEventsForAlerts::CommitAfterCheck() {
    Snapshots.CommitAfterCheck();
    std::optional<TAlert> alert = std::move(Pending);
    // A moved-from optional still holds a value, so the reset is what keeps the alert from
    // launching twice.
    Pending.reset();
    if (alert) {
        // On any failure the path is empty, and the alert program is still launched with it.
        alert->EventsFile = WriteEventsFile(alert->Connection);
        Alerts.LaunchAlertProgram(*alert);
    }
    // Cleared only after WriteEventsFile, which compares Base with the current day.
    Base.reset();
}

std::string TCheckEventsForAlerts::DayBase(std::int32_t connection) const {
    return EventFileBaseName(Engine.Table().GetConnectionID(connection),
                             std::floor(Engine.Clock().Now()));
}

std::uint32_t TCheckEventsForAlerts::DayRecords(const std::string& base) const {
    TOpenEventDay day;
    // A day with no event file, or one that fails to open, counts as 0 records.
    if (!OpenEventDay(TEventDayPaths::Of(Engine.Folders().EventsFolder, base), day)) return 0;
    return day.Extent.Records;
}

std::string TCheckEventsForAlerts::WriteEventsFile(std::int32_t connection) {
    std::error_code error;
    std::string path =
        (std::filesystem::temp_directory_path(error) / "Orlith_Events_XXXXXX").string();
    TFileHandle file;
    // No temp folder, a stale connection index, or a failed create all give an empty path and no
    // file.
    if (error || !Engine.Table().IsValidIndex(connection) || !file.CreateUnique(path)) return {};
    // A check that failed, or whose events were not kept, has none: the file stays empty.
    // Only the day the check began in is read: one that ran over midnight tells nothing.
    std::string text;
    // When the check began on another day, or Base is unset, after is 0 and nothing is exported.
    // For example, 120 records before and 135 after export the range {120, 15}.
    const std::uint32_t after = Base && *Base == DayBase(connection) ? DayRecords(*Base) : 0;
    if (after > RecordsBefore) {
        const TExportRequest request{Engine.Table().Dbs[static_cast<std::size_t>(connection)],
                                     Engine.Table().GetConnectionID(connection),
                                     std::floor(Engine.Clock().Now()),
                                     {RecordsBefore, after - RecordsBefore},
                                     {}};
        // Within the check's last step: nothing else may run meanwhile.
        TMessagePump noMessages;
        const TExportEnvironment shared = Engine.ExportEnvironment();
        // A copy of the shared environment with a pump that does nothing, so exporting lets no
        // other message run.
        const TExportEnvironment environment{shared.Folders,
                                             shared.ScramblingKey,
                                             shared.Format,
                                             shared.Busy,
                                             noMessages,
                                             shared.Clock,
                                             {},
                                             TSnapshotCopies::PerProcess};
        TExportControl control;
        text = RunEventExport(environment, request, TExportFormat::TabDelimited, control,
                              TLineEnds::Lf)
                   .Text;
    }
    // A file that could not be written whole is removed, so the alert never receives a partial
    // file.
    if (!file.Write(text) || !file.Close()) {
        RemoveFile(path);
        return {};
    }
    return path;
}

}  // namespace orlith
