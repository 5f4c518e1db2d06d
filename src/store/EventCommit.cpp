#include "store/EventCommit.h"

#include <filesystem>
#include <vector>

#include "platform/DurableFile.h"
#include "platform/FileEntries.h"
#include "platform/WholeFile.h"

namespace orlith {
namespace {

constexpr std::string_view kMarkerExtension = ".~ok";
// Two paths and their line ends.
constexpr std::uint64_t kMaxMarkerBytes = 64 << 10;

bool DeletePendingPair(const TEventDayPaths& day) {
    const bool index = RemoveFile(day.PendingIndex);
    const bool data = RemoveFile(day.PendingData);
    return index && data;
}

// The marker names the pending snapshot it commits; an empty one (also from earlier
// versions) commits the events only. It is renamed into place, so it is never torn.
bool PlaceCommitMarker(const TEventDayPaths& day, const std::optional<TPendingSnapshot>& snapshot) {
    const std::string content = snapshot ? snapshot->Pending + "\n" + snapshot->Final + "\n" : "";
    TWriteStage stage = TWriteStage::None;
    int errorNumber = 0;
    return WriteFileAtomically(day.CommitMarker, content, TBesideFile::Fixed, stage, errorNumber);
}

bool ReadCommitMarker(const TEventDayPaths& day, std::optional<TPendingSnapshot>& snapshot) {
    snapshot.reset();
    std::string content;
    bool openFailed = false;
    int errorNumber = 0;
    if (!ReadWholeFile(day.CommitMarker, kMaxMarkerBytes, content, openFailed, errorNumber))
        return false;
    const std::size_t first = content.find('\n');
    // One damaged by hand still commits the events, which are complete.
    if (first == std::string::npos || content.back() != '\n' || first + 1 >= content.size() - 1)
        return true;
    TPendingSnapshot named;
    named.Pending = content.substr(0, first);
    named.Final = content.substr(first + 1, content.size() - first - 2);
    named.Folder = std::filesystem::path(named.Final).parent_path().string();
    snapshot = std::move(named);
    return true;
}

// The renames are atomic replacements, so the day's files are never missing; data
// before index, so a reader never finds entries beyond its data. The marker goes last.
bool FinishMarkedCommit(const TEventDayPaths& day) {
    std::optional<TPendingSnapshot> snapshot;
    if (!ReadCommitMarker(day, snapshot)) return false;
    if (FileExists(day.PendingData) && !RenameFile(day.PendingData, day.Data)) return false;
    if (FileExists(day.PendingIndex) && !RenameFile(day.PendingIndex, day.Index)) return false;
    if (snapshot && FileExists(snapshot->Pending)) {
        if (!RenameFile(snapshot->Pending, snapshot->Final) || !SyncFolder(snapshot->Folder))
            return false;
    }
    if (!SyncFolder(day.Folder)) return false;
    return RemoveFile(day.CommitMarker) && SyncFolder(day.Folder);
}

}  // namespace

bool CommitPendingPair(const TEventDayPaths& day, const std::optional<TPendingSnapshot>& snapshot) {
    const bool complete = FileExists(day.PendingIndex) && FileExists(day.PendingData);
    if (!complete || !PlaceCommitMarker(day, snapshot)) {
        RemoveFile(day.CommitMarker);
        DeletePendingPair(day);
        if (snapshot) RemoveFile(snapshot->Pending);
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

bool RecoverConnectionCommits(const std::string& eventsFolder, const std::string& id) {
    if (id.empty()) return true;
    const std::string prefix = id + "~";
    std::vector<std::string> bases;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(eventsFolder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > prefix.size() + kMarkerExtension.size() && name.starts_with(prefix) &&
            name.ends_with(kMarkerExtension))
            bases.push_back(name.substr(0, name.size() - kMarkerExtension.size()));
    }
    bool recovered = true;
    for (const auto& base : bases)
        recovered = FinishMarkedCommit(TEventDayPaths::Of(eventsFolder, base)) && recovered;
    return recovered;
}

}  // namespace orlith
