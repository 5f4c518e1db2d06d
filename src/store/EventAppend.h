#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileHandle.h"
#include "store/EventCommit.h"
#include "store/EventDayFiles.h"
#include "store/EventStore.h"

namespace orlith {

// One check's pending pair: what it appends to the day, beside the day's files until the
// commit appends it to them, written through two buffers so that the data goes in large
// blocks and the index in whole blocks of entries.
class TEventAppend {
public:
    static constexpr std::size_t kDataBufferBytes = 256'000;
    static constexpr std::size_t kIndexBufferEntries = 65'536;

    TEventAppend();

    // Measures the day's committed files and creates the pending pair empty.
    bool Open(const TEventDayPaths& day);
    // Appends one stored record; DayFull when its offset would not fit the index.
    TAppendResult Add(std::string_view stored);
    // Commit: writes what is buffered and makes the pair durable. Either way the pair is
    // closed; after a rollback or a failure it is deleted.
    bool Finish(bool commit);

    std::uint64_t EventsInDay() const { return EventsAtOpening + Appended; }
    std::uint64_t AppendedCount() const { return Appended; }
    // Where the day's files ended when the pair was opened: the pair goes on from there.
    const TCommittedEnd& CommittedEnd() const { return End; }

private:
    bool WriteData();
    bool WriteIndex(std::size_t entries);

    std::string PendingIndexPath;
    std::string PendingDataPath;
    TFileHandle Index;
    TFileHandle Data;
    bool Created = false;
    TCommittedEnd End;

    std::uint64_t EventsAtOpening = 0;
    std::uint64_t Appended = 0;
    std::uint64_t NextOffset = 0;
    std::uint64_t DataWritten = 0;
    std::uint64_t IndexWritten = 0;

    std::string DataBuffer;
    bool DataDirty = false;
    std::vector<std::uint32_t> IndexBuffer;
    std::size_t IndexFill = 0;
    bool IndexDirty = false;
};

}  // namespace orlith
