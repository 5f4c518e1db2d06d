#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileHandle.h"

namespace orlith {

// Whose copy a snapshot is: the window's has the fixed names base._id and base._ev; a
// program of which several may export at once names its copies base.PID._id and
// base.PID._ev after its process.
enum class TSnapshotCopies { Shared, PerProcess };

// A private copy of one day's event files that an export reads from: a check committing
// to the day meanwhile cannot change or shift what it reads.
class TEventExportSnapshot {
public:
    TEventExportSnapshot(std::string eventsFolder, std::string scramblingKey,
                         TSnapshotCopies copies = TSnapshotCopies::Shared);
    ~TEventExportSnapshot() { EndExport(); }
    TEventExportSnapshot(const TEventExportSnapshot&) = delete;
    TEventExportSnapshot& operator=(const TEventExportSnapshot&) = delete;

    // Copies of base.idx and base.evn, as far as they agree, opened. False when a day file
    // is missing or holds no record, or a copy or open fails; no copy is left behind then. Per
    // process, it first removes the copies of processes that ended without removing theirs.
    bool BeginExport(const std::string& base);
    bool IsOpen() const { return Open; }
    std::uint32_t Count() const { return Records; }
    // The day's files hold more than its records: they are damaged after them.
    bool Damaged() const { return IsDamaged; }

    // The records from first up to end (exclusive) are about to be read in order: they
    // are then read in large blocks, and nothing beyond them is. Without this, each
    // record costs one index read and one data read.
    void ReadAheadWithin(std::uint32_t first, std::uint32_t end);

    // Record n of the copy, unscrambled. False when it cannot be read; a record that
    // does not verify reads as empty text.
    bool ReadExportEvent(std::uint32_t record, std::string& text);

    // Closes and deletes the copies; does nothing when none is open.
    void EndExport();

private:
    bool HasEntry(std::uint64_t entry) const;
    bool InReadAhead(std::uint32_t record) const;
    bool LoadEntries(std::uint32_t record);
    bool LoadData(std::uint32_t record, std::uint64_t start, std::uint64_t end);
    void Reset();

    std::string EventsFolder;
    std::string ScramblingKey;
    TSnapshotCopies Copies;
    std::string IndexCopy;
    std::string DataCopy;
    TFileHandle Index;
    TFileHandle Data;
    bool Open = false;
    std::uint32_t Records = 0;
    std::uint64_t DataSize = 0;
    bool IsDamaged = false;

    std::uint32_t AheadFirst = 0;
    std::uint32_t AheadEnd = 0;
    // Entries[i] is index entry EntriesFirst + i.
    std::uint32_t EntriesFirst = 0;
    std::vector<std::uint32_t> Entries;
    // Bytes of the data copy from DataFirst on.
    std::uint64_t DataFirst = 0;
    std::string DataBlock;
};

}  // namespace orlith
