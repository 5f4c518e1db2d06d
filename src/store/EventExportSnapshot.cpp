/*
 * Copies the part of a day's index and data files that agree into private copies, then reads
 * records from those copies through two caches: a run of index entries and a block of data bytes.
 * BeginExport measures the day, copies it, opens the copies and keeps the extent. ReadAheadWithin
 * widens what each cache load takes, and ReadExportEvent refills a cache when the record or its
 * ending entry is outside it. EndExport, also run by the destructor, closes and deletes the
 * copies. Per-process copies carry the process ID in their names, and copies left by ended
 * processes are swept before a new export starts.
 */
#include "store/EventExportSnapshot.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>

#include "core/Crypt32.h"
#include "platform/FileEntries.h"
#include "platform/ProcessIds.h"
#include "store/EventDayExtent.h"
#include "store/EventDayFiles.h"

namespace orlith {
namespace {

constexpr std::uint64_t kEntryBytes = 4;
// At most this many index entries are cached at once, which is 256 KiB of index.
constexpr std::uint64_t kEntriesPerBlock = 65'536;
// A read-ahead block stops growing at 1 MiB, yet a single record longer than that is still read
// whole.
constexpr std::uint64_t kDataBlockBytes = 1 << 20;

// A copy is a new file, not an emptied one, since another program's export of the same
// day may still be reading the old one.
bool CopyFileStart(const TFileHandle& from, std::uint64_t bytes, const std::string& to) {
    // A copy that cannot be removed fails the export instead of being written over.
    if (!RemoveFile(to)) return false;
    TFileHandle copy;
    return copy.Create(to, TFileAccess::OwnerOnly) && AppendFileStart(copy, from, bytes);
}

constexpr std::string_view kIndexCopyExtension = "._id";
constexpr std::string_view kDataCopyExtension = "._ev";

// The process a per-process copy is named after, or none for any other name.
std::optional<int> CopyOwner(const std::string& name) {
    if (!name.ends_with(kIndexCopyExtension) && !name.ends_with(kDataCopyExtension))
        return std::nullopt;
    // Both extensions have the same length, so one size cuts off either: "day.4321._id" leaves
    // "day.4321".
    const std::string_view stem =
        std::string_view(name).substr(0, name.size() - kIndexCopyExtension.size());
    const std::size_t dot = stem.rfind('.');
    // A stem with no dot, or one that ends in a dot, names no process.
    if (dot == std::string_view::npos || dot + 1 == stem.size()) return std::nullopt;
    int pid = 0;
    const auto [end, error] =
        std::from_chars(stem.data() + dot + 1, stem.data() + stem.size(), pid);
    // All of the text after the dot must parse as an int, so "day.12x" or a number too large for
    // int names none.
    if (error != std::errc() || end != stem.data() + stem.size()) return std::nullopt;
    return pid;
}

// A killed export cannot remove its copies; the next one does.
void RemoveAbandonedCopies(const std::string& folder) {
    std::error_code error;
    // Iteration stops at the first listing error, so a folder that cannot be read only skips the
    // sweep.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const auto owner = CopyOwner(it->path().filename().string());
        // Only copies of other processes that are no longer running are removed; this process's
        // own copies stay.
        if (owner && *owner != CurrentProcessId() && !ProcessIsRunning(*owner))
            RemoveFile(it->path().string());
    }
}

}  // namespace

TEventExportSnapshot::TEventExportSnapshot(std::string eventsFolder, std::string scramblingKey,
                                           TSnapshotCopies copies)
    : EventsFolder(std::move(eventsFolder)),
      ScramblingKey(std::move(scramblingKey)),
      Copies(copies) {}

bool TEventExportSnapshot::BeginExport(const std::string& base) {
    EndExport();
    const TEventDayPaths paths = TEventDayPaths::Of(EventsFolder, base);
    std::string stem = EventsFolder + base;
    if (Copies == TSnapshotCopies::PerProcess) {
        RemoveAbandonedCopies(EventsFolder);
        // For base "day" in process 4321 this gives the copies "day.4321._id" and "day.4321._ev".
        stem += "." + std::to_string(CurrentProcessId());
    }
    IndexCopy = stem + std::string(kIndexCopyExtension);
    DataCopy = stem + std::string(kDataCopyExtension);
    // Only what the index and the data agree on is copied: a damaged day may be gigabytes.
    TOpenEventDay day;
    // Each step runs only when the one before it succeeded, and a day without a record counts as
    // failure. The index copy holds exactly Records entries, so the last record ends at the size
    // of the copied data.
    Open = OpenEventDay(paths, day) && day.Extent.Records > 0 &&
           CopyFileStart(day.Index, std::uint64_t{day.Extent.Records} * kEntryBytes, IndexCopy) &&
           CopyFileStart(day.Data, day.Extent.DataBytes, DataCopy) &&
           Index.OpenForReading(IndexCopy) && Data.OpenForReading(DataCopy);
    if (!Open) {
        // Open is false here, so EndExport would skip the removal; the copies are removed
        // directly, whichever step failed.
        Reset();
        RemoveFile(IndexCopy);
        RemoveFile(DataCopy);
        return false;
    }
    // From here on the measured extent, not the sizes of the copies, bounds every read.
    Records = day.Extent.Records;
    DataSize = day.Extent.DataBytes;
    IsDamaged = day.Extent.Damaged;
    return true;
}

void TEventExportSnapshot::ReadAheadWithin(std::uint32_t first, std::uint32_t end) {
    AheadFirst = first;
    // Only end is clamped to Records; a first at or past end gives an empty window, so nothing is
    // read ahead.
    AheadEnd = std::min(end, Records);
}

bool TEventExportSnapshot::ReadExportEvent(std::uint32_t record, std::string& text) {
    text.clear();
    if (!Open || record >= Records) return false;
    const bool last = std::uint64_t{record} + 1 == Records;
    // A record needs its own entry and, unless it is the last, the next one that ends it; when
    // either is outside the cache, entries are reloaded starting at this record.
    if (!HasEntry(record) || (!last && !HasEntry(std::uint64_t{record} + 1))) {
        if (!LoadEntries(record)) return false;
    }
    const std::uint64_t start = Entries[record - EntriesFirst];
    const std::uint64_t end = last ? DataSize : Entries[record + 1 - EntriesFirst];
    if (end <= start || start >= DataSize || end > DataSize) return false;
    // The cached block is used only when it holds the whole span.
    if (start < DataFirst || end > DataFirst + DataBlock.size()) {
        if (!LoadData(record, start, end)) return false;
    }
    // The bytes are taken at start minus DataFirst within the block: with DataFirst 1000, start
    // 1200 and end 1260, 60 bytes are read from block offset 200.
    text = Unscramble(std::string_view(DataBlock).substr(start - DataFirst, end - start),
                      ScramblingKey);
    return true;
}

void TEventExportSnapshot::EndExport() {
    // After a failed BeginExport, Open is false and its copies were already removed there.
    if (!Open) return;
    Reset();
    RemoveFile(IndexCopy);
    RemoveFile(DataCopy);
}

bool TEventExportSnapshot::HasEntry(std::uint64_t entry) const {
    // The lower bound is tested before subtracting, so the unsigned difference cannot wrap.
    return entry >= EntriesFirst && entry - EntriesFirst < Entries.size();
}

bool TEventExportSnapshot::InReadAhead(std::uint32_t record) const {
    return record >= AheadFirst && record < AheadEnd;
}

// The record's entry and the next one, which ends it; within the read-ahead, up to the
// entry that ends its last record.
bool TEventExportSnapshot::LoadEntries(std::uint32_t record) {
    // Outside the read-ahead, two entries are loaded: the record's and the one that ends it.
    // Inside it, loading runs up to the entry after the window's last record, capped at Records.
    // With Records 100, a window of 10 to 50 and record 10, limit is 51 and 41 entries are loaded.
    const std::uint64_t limit = InReadAhead(record)
                                    ? std::min<std::uint64_t>(std::uint64_t{AheadEnd} + 1, Records)
                                    : std::min<std::uint64_t>(std::uint64_t{record} + 2, Records);
    // When capped at one block, the last loaded record lacks its ending entry, and the next read
    // of it reloads from there.
    const std::uint64_t count = std::min(limit - record, kEntriesPerBlock);
    std::string bytes(count * kEntryBytes, '\0');
    // Cleared before the read, so a failed read leaves no stale entries for HasEntry to match.
    Entries.clear();
    if (!Index.ReadAt(std::uint64_t{record} * kEntryBytes, bytes.data(), bytes.size()))
        return false;
    EntriesFirst = record;
    Entries.resize(count);
    for (std::uint64_t i = 0; i < count; ++i)
        Entries[i] = IndexEntryAt(bytes.data() + i * kEntryBytes);
    return true;
}

// The record's bytes; within the read-ahead, as many of the following records' as one
// block holds and the loaded entries bound.
bool TEventExportSnapshot::LoadData(std::uint32_t record, std::uint64_t start, std::uint64_t end) {
    std::uint64_t blockEnd = end;
    if (InReadAhead(record)) {
        // When the loaded entries reach Records, the last record ends at DataSize; otherwise the
        // last loaded entry is the furthest boundary known.
        const std::uint64_t entriesEnd =
            EntriesFirst + Entries.size() == Records ? DataSize : Entries.back();
        // The block stops at 1 MiB past start, at the last known boundary or at the data's end,
        // but never before the record's own end: with start 0, end 100 and a last boundary of
        // 5000, 5000 bytes are read.
        blockEnd = std::max(end, std::min({start + kDataBlockBytes, entriesEnd, DataSize}));
    }
    DataBlock.resize(blockEnd - start);
    if (!Data.ReadAt(start, DataBlock.data(), DataBlock.size())) {
        // Cleared on failure, so a partly filled block is never taken as data from DataFirst.
        DataBlock.clear();
        return false;
    }
    DataFirst = start;
    return true;
}

// The copy names are kept, so EndExport can still remove the files after calling this.
void TEventExportSnapshot::Reset() {
    Open = false;
    Index.Close();
    Data.Close();
    Records = 0;
    DataSize = 0;
    IsDamaged = false;
    AheadFirst = AheadEnd = 0;
    EntriesFirst = 0;
    Entries.clear();
    DataFirst = 0;
    DataBlock.clear();
}

}  // namespace orlith
