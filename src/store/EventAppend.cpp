/*
 * Writes one check's events into a pending index and data pair beside a day's files. Open measures
 * the committed day, so each index entry holds a record's offset in the whole day's data. Add
 * buffers the record bytes and little-endian 32-bit offsets, flushing whichever buffer fills.
 * Finish flushes and syncs on commit and deletes the pair otherwise. Calls go Open, then any
 * number of Add, then one Finish.
 */
#include "store/EventAppend.h"

#include <bit>
#include <limits>

#include "platform/FileEntries.h"
#include "store/EventDayExtent.h"

namespace orlith {
namespace {

constexpr std::uint64_t kIndexEntryBytes = 4;
// Index entries are 32-bit, so a day's data cannot grow past 4 294 967 295 bytes.
constexpr std::uint64_t kLargestOffset = std::numeric_limits<std::uint32_t>::max();

std::uint32_t LittleEndian(std::uint32_t value) {
    if constexpr (std::endian::native == std::endian::little) return value;
    // On a big-endian host the bytes are swapped: 0x11223344 is stored as 0x44332211.
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

}  // namespace

TEventAppend::TEventAppend() {
    DataBuffer.reserve(kDataBufferBytes * 2);
}

bool TEventAppend::Open(const TEventDayPaths& day) {
    PendingIndexPath = day.PendingIndex;
    PendingDataPath = day.PendingData;
    Created = true;
    Appended = 0;
    DataBuffer.clear();
    DataDirty = IndexDirty = false;
    IndexFill = 0;
    // The index buffer is allocated once and reused; slots past IndexFill hold stale entries that
    // are never written.
    if (IndexBuffer.size() != kIndexBufferEntries) IndexBuffer.assign(kIndexBufferEntries, 0);

    // The day as far as its index and data agree: a damaged one is cut there at the commit.
    TOpenEventDay committed;
    if (!OpenEventDay(day, committed)) return false;
    const TEventDayExtent& extent = committed.Extent;
    // Four index bytes per record: 1 000 records and 52 000 data bytes give an end of {4 000, 52
    // 000}.
    End = {std::uint64_t{extent.Records} * kIndexEntryBytes, extent.DataBytes};
    EventsAtOpening = extent.Records;
    NextOffset = extent.DataBytes;
    DataWritten = IndexWritten = 0;
    return Index.Create(PendingIndexPath, TFileAccess::OwnerOnly) &&
           Data.Create(PendingDataPath, TFileAccess::OwnerOnly);
}

TAppendResult TEventAppend::Add(std::string_view stored) {
    // Checked before anything is buffered, so DayFull leaves the append unchanged. At offset 4 294
    // 967 000, a 300-byte record is refused.
    if (NextOffset + stored.size() > kLargestOffset) return TAppendResult::DayFull;
    DataBuffer.append(stored);
    IndexBuffer[IndexFill] = LittleEndian(static_cast<std::uint32_t>(NextOffset));
    NextOffset += stored.size();
    DataDirty = IndexDirty = true;

    if (DataBuffer.size() >= kDataBufferBytes) {
        DataDirty = false;
        if (!WriteData()) return TAppendResult::IOFailure;
    }
    // The entry just stored filled the last slot, so the whole block is written and filling starts
    // again at slot zero.
    if (IndexFill == kIndexBufferEntries - 1) {
        IndexDirty = false;
        if (!WriteIndex(kIndexBufferEntries)) return TAppendResult::IOFailure;
        IndexFill = 0;
    } else {
        ++IndexFill;
    }
    ++Appended;
    return TAppendResult::Appended;
}

bool TEventAppend::Finish(bool commit) {
    bool failed = false;
    if (commit) {
        if (DataDirty && !DataBuffer.empty()) failed = !WriteData();
        // Only the IndexFill entries stored since the last full block remain to be written.
        if (!failed && IndexDirty) failed = !WriteIndex(IndexFill);
        if (!failed) failed = !Data.Sync() || !Index.Sync();
    }
    DataBuffer.clear();
    DataDirty = IndexDirty = false;
    IndexFill = 0;
    Index.Close();
    Data.Close();
    // Created keeps a second Finish, or one after a failed Open that never set it, from deleting
    // anything.
    if (Created && (failed || !commit)) {
        RemoveFile(PendingIndexPath);
        RemoveFile(PendingDataPath);
    }
    Created = false;
    return !failed;
}

bool TEventAppend::WriteData() {
    // DataWritten is the position in the pending file; the buffer is emptied even when the write
    // fails.
    const bool written = Data.WriteAt(DataWritten, DataBuffer);
    if (written) DataWritten += DataBuffer.size();
    DataBuffer.clear();
    return written;
}

bool TEventAppend::WriteIndex(std::size_t entries) {
    const std::string_view bytes(reinterpret_cast<const char*>(IndexBuffer.data()),
                                 entries * kIndexEntryBytes);
    // IndexWritten counts entries, so the byte position is four times it.
    if (!Index.WriteAt(IndexWritten * kIndexEntryBytes, bytes)) return false;
    IndexWritten += entries;
    return true;
}

}  // namespace orlith
