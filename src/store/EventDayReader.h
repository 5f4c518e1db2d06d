#pragma once

#include <cstdint>
#include <string>

#include "platform/FileHandle.h"
#include "store/EventDayFiles.h"

namespace orlith {

// A committed day held open for reading one record at a time. A commit renames new
// files into place, so what is open here stays as it was when opened.
class TEventDayReader {
public:
    // False leaves the day empty: a file missing, unopenable, or without a record.
    bool Open(const TEventDayPaths& day);
    void Close();
    // The records the index and the data agree on.
    std::uint32_t Count() const { return Records; }
    // The files hold more than those records: the day is damaged after them.
    bool Damaged() const { return IsDamaged; }
    // The record's bytes as stored; false when out of range or unreadable.
    bool ReadStored(std::uint32_t record, std::string& stored) const;

private:
    TFileHandle Index;
    TFileHandle Data;
    std::uint32_t Records = 0;
    std::uint64_t DataSize = 0;
    bool IsDamaged = false;
};

}  // namespace orlith
