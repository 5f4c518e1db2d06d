#include "store/EventCommit.h"

#include <charconv>
#include <filesystem>
#include <vector>

#include "platform/DurableFile.h"
#include "platform/FileEntries.h"
#include "platform/FileHandle.h"
#include "platform/WholeFile.h"
#include "store/EventDayExtent.h"

namespace orlith {
namespace {

constexpr std::string_view kMarkerExtension = ".~ok";
constexpr std::string_view kAppendWord = "append ";
// The end line and two paths with their line ends.
constexpr std::uint64_t kMaxMarkerBytes = 64 << 10;

struct TCommitMarker {
    // Missing in a marker of earlier versions, whose pending pair is the whole day.
    std::optional<TCommittedEnd> End;
    std::optional<TPendingSnapshot> Snapshot;
};

bool DeletePendingPair(const TEventDayPaths& day) {
    const bool index = RemoveFile(day.PendingIndex);
    const bool data = RemoveFile(day.PendingData);
    return index && data;
}

// The marker names the committed end, then the pending snapshot it commits, if any. It is
// renamed into place, so it is never torn.
bool PlaceCommitMarker(const TEventDayPaths& day, const TCommittedEnd& end,
                       const std::optional<TPendingSnapshot>& snapshot) {
    std::string content = std::string(kAppendWord) + std::to_string(end.IndexBytes) + " " +
                          std::to_string(end.DataBytes) + "\n";
    if (snapshot) content += snapshot->Pending + "\n" + snapshot->Final + "\n";
    TWriteStage stage = TWriteStage::None;
    int errorNumber = 0;
    return WriteFileAtomically(day.CommitMarker, content, TBesideFile::Fixed, stage, errorNumber);
}

std::optional<TCommittedEnd> ParseCommittedEnd(std::string_view line) {
    TCommittedEnd end;
    const char* last = line.data() + line.size();
    const auto index = std::from_chars(line.data(), last, end.IndexBytes);
    if (index.ec != std::errc() || index.ptr == last || *index.ptr != ' ') return std::nullopt;
    const auto data = std::from_chars(index.ptr + 1, last, end.DataBytes);
    if (data.ec != std::errc() || data.ptr != last) return std::nullopt;
    return end;
}

bool ReadCommitMarker(const TEventDayPaths& day, TCommitMarker& marker) {
    marker = {};
    std::string content;
    bool openFailed = false;
    int errorNumber = 0;
    if (!ReadWholeFile(day.CommitMarker, kMaxMarkerBytes, content, openFailed, errorNumber))
        return false;
    if (content.starts_with(kAppendWord)) {
        const std::size_t lineEnd = content.find('\n');
        if (lineEnd == std::string::npos) return false;
        marker.End = ParseCommittedEnd(
            std::string_view(content).substr(kAppendWord.size(), lineEnd - kAppendWord.size()));
        if (!marker.End) return false;
        content.erase(0, lineEnd + 1);
    }
    const std::size_t first = content.find('\n');
    // One damaged by hand still commits the events, which are complete.
    if (first == std::string::npos || content.back() != '\n' || first + 1 >= content.size() - 1)
        return true;
    TPendingSnapshot named;
    named.Pending = content.substr(0, first);
    named.Final = content.substr(first + 1, content.size() - first - 2);
    named.Folder = std::filesystem::path(named.Final).parent_path().string();
    marker.Snapshot = std::move(named);
    return true;
}

// Cuts the day's file back to its committed end and appends the pending one there: done
// again after a crash, it gives the same file.
bool AppendPendingFile(const std::string& pending, const std::string& target,
                       std::uint64_t committed) {
    TFileHandle source;
    TFileHandle file;
    std::uint64_t bytes = 0;
    return source.OpenRegularForReading(pending) && source.Size(bytes) &&
           file.OpenForWriting(target, TFileAccess::OwnerOnly) && file.Truncate(committed) &&
           AppendFileStart(file, source, bytes) && file.Sync() && file.Close();
}

// A pending pair that is the whole day, as earlier versions made it and as a day's first
// check does: the renames are atomic replacements, data before index.
bool ReplaceByPendingPair(const TEventDayPaths& day) {
    if (FileExists(day.PendingData) && !RenameFile(day.PendingData, day.Data)) return false;
    return !FileExists(day.PendingIndex) || RenameFile(day.PendingIndex, day.Index);
}

// Data before index, so a reader never finds entries beyond its data.
bool AppendPendingPair(const TEventDayPaths& day, const TCommittedEnd& end) {
    if (end.IndexBytes == 0 && end.DataBytes == 0) return ReplaceByPendingPair(day);
    // The pair goes only once the marker has: without it, the append was done.
    if (!FileExists(day.PendingIndex) || !FileExists(day.PendingData)) return true;
    return AppendPendingFile(day.PendingData, day.Data, end.DataBytes) &&
           AppendPendingFile(day.PendingIndex, day.Index, end.IndexBytes);
}

bool CutFile(const std::string& path, std::uint64_t bytes) {
    if (!FileExists(path)) return true;
    TFileHandle file;
    return file.OpenForWriting(path, TFileAccess::OwnerOnly) && file.Truncate(bytes) &&
           file.Sync() && file.Close();
}

// Undoes an append that failed before anything else moved: true when the marker is gone.
bool CutBack(const TEventDayPaths& day, const TCommittedEnd& end) {
    return CutFile(day.Index, end.IndexBytes) && CutFile(day.Data, end.DataBytes) &&
           RemoveFile(day.CommitMarker) && SyncFolder(day.Folder);
}

// After the day's files: the snapshot, then the marker; what is left of the pending pair
// without a marker is deleted, now or by the next recovery.
bool FinishSnapshotAndMarker(const TEventDayPaths& day,
                             const std::optional<TPendingSnapshot>& snapshot) {
    if (snapshot && FileExists(snapshot->Pending)) {
        if (!RenameFile(snapshot->Pending, snapshot->Final) || !SyncFolder(snapshot->Folder))
            return false;
    }
    if (!SyncFolder(day.Folder)) return false;
    return RemoveFile(day.CommitMarker) && SyncFolder(day.Folder) && DeletePendingPair(day);
}

bool FinishMarkedCommit(const TEventDayPaths& day) {
    TCommitMarker marker;
    if (!ReadCommitMarker(day, marker)) return false;
    const bool days = marker.End ? AppendPendingPair(day, *marker.End) : ReplaceByPendingPair(day);
    return days && FinishSnapshotAndMarker(day, marker.Snapshot);
}

}  // namespace

bool CommitPendingPair(const TEventDayPaths& day, const TCommittedEnd& end,
                       const std::optional<TPendingSnapshot>& snapshot) {
    const bool complete = FileExists(day.PendingIndex) && FileExists(day.PendingData);
    bool decided = complete && PlaceCommitMarker(day, end, snapshot);
    // A day's file that cannot grow (a full disk) is cut back while nothing else has moved;
    // whatever else fails from here, recovery completes it.
    if (decided && !AppendPendingPair(day, end)) {
        if (!CutBack(day, end)) return true;
        decided = false;
    }
    if (!decided) {
        RemoveFile(day.CommitMarker);
        DeletePendingPair(day);
        if (snapshot) RemoveFile(snapshot->Pending);
        return false;
    }
    FinishSnapshotAndMarker(day, snapshot);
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
