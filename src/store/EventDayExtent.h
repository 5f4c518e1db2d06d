#pragma once

#include <cstdint>

#include "platform/FileHandle.h"
#include "store/EventDayFiles.h"

namespace orlith {

// What of a day's index and data files holds events: the index entries that rise within
// the data, and the data up to where the last of them can end (where the next entry is
// wrong, that record is left unreadable). A damaged or hostile pair (an entry past the
// data's end, more entries than a day holds, gigabytes after the last record) is read up
// to that point and no further.
struct TEventDayExtent {
    std::uint32_t Records = 0;
    std::uint64_t DataBytes = 0;
    // The files hold more than the events above: the day is damaged from there on.
    bool Damaged = false;
};

// The data offset an index entry holds, four bytes little-endian.
std::uint32_t IndexEntryAt(const char* bytes);

// Reads the entries of the open index, beside data of dataBytes; false when a read fails.
bool MeasureEventDay(const TFileHandle& index, std::uint64_t indexBytes, std::uint64_t dataBytes,
                     TEventDayExtent& extent);

// A day's two files open for reading and measured. A missing file reads as empty.
struct TOpenEventDay {
    TFileHandle Index;
    TFileHandle Data;
    TEventDayExtent Extent;
};
// False when a file is there but is no regular file or cannot be opened or read.
bool OpenEventDay(const TEventDayPaths& day, TOpenEventDay& open);

// Appends the first bytes of source to target from target's end on; false when a read or
// write fails or a stop is requested.
bool AppendFileStart(TFileHandle& target, const TFileHandle& source, std::uint64_t bytes);

}  // namespace orlith
