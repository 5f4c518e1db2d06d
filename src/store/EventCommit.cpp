#include "store/EventCommit.h"

#include "platform/FileEntries.h"
#include "platform/WholeFile.h"

namespace orlith {
namespace {

bool DeletePendingPair(const TEventDayPaths& day) {
    const bool index = RemoveFile(day.PendingIndex);
    const bool data = RemoveFile(day.PendingData);
    return index && data;
}

// An empty file that is on disk when this returns.
bool PlaceCommitMarker(const TEventDayPaths& day) {
    int errorNumber = 0;
    return WriteWholeFile(day.CommitMarker, "", TFileAccess::OwnerOnly, TFlush::ToDisk,
                          errorNumber);
}

// The renames are atomic replacements, so the day's files are never missing; data
// before index, so a reader never finds entries beyond its data.
bool FinishMarkedCommit(const TEventDayPaths& day) {
    if (FileExists(day.PendingData) && !RenameFile(day.PendingData, day.Data)) return false;
    if (FileExists(day.PendingIndex) && !RenameFile(day.PendingIndex, day.Index)) return false;
    if (!SyncFolder(day.Folder)) return false;
    return RemoveFile(day.CommitMarker) && SyncFolder(day.Folder);
}

}  // namespace

bool CommitPendingPair(const TEventDayPaths& day) {
    const bool complete = FileExists(day.PendingIndex) && FileExists(day.PendingData);
    if (!complete || !PlaceCommitMarker(day) || !SyncFolder(day.Folder)) {
        RemoveFile(day.CommitMarker);
        DeletePendingPair(day);
        return false;
    }
    // Decided: whatever fails from here, recovery completes it.
    FinishMarkedCommit(day);
    return true;
}

bool RecoverPendingPair(const TEventDayPaths& day) {
    if (FileExists(day.CommitMarker)) return FinishMarkedCommit(day);
    return DeletePendingPair(day);
}

}  // namespace orlith
