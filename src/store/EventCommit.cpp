#include "store/EventCommit.h"

#include "platform/DurableFile.h"
#include "store/EventFileIO.h"

namespace orlith {
namespace {

bool DeletePendingPair(const TEventDayPaths& day) {
    const bool index = RemoveEventFile(day.PendingIndex);
    const bool data = RemoveEventFile(day.PendingData);
    return index && data;
}

// The renames are atomic replacements, so the day's files are never missing; data
// before index, so a reader never finds entries beyond its data.
bool FinishMarkedCommit(const TEventDayPaths& day) {
    if (EventFileExists(day.PendingData) && !RenameEventFile(day.PendingData, day.Data))
        return false;
    if (EventFileExists(day.PendingIndex) && !RenameEventFile(day.PendingIndex, day.Index))
        return false;
    if (!SyncFolder(day.Folder)) return false;
    return RemoveEventFile(day.CommitMarker) && SyncFolder(day.Folder);
}

}  // namespace

bool CommitPendingPair(const TEventDayPaths& day) {
    const bool complete = EventFileExists(day.PendingIndex) && EventFileExists(day.PendingData);
    if (!complete || !CreateSyncedEmptyFile(day.CommitMarker) || !SyncFolder(day.Folder)) {
        RemoveEventFile(day.CommitMarker);
        DeletePendingPair(day);
        return false;
    }
    // Decided: whatever fails from here, recovery completes it.
    FinishMarkedCommit(day);
    return true;
}

bool RecoverPendingPair(const TEventDayPaths& day) {
    if (EventFileExists(day.CommitMarker)) return FinishMarkedCommit(day);
    return DeletePendingPair(day);
}

}  // namespace orlith
