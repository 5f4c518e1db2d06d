#include "store/EventDayReader.h"

#include <algorithm>
#include <limits>

namespace orlith {
namespace {

std::uint32_t EntryAt(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

}  // namespace

bool TEventDayReader::Open(const TEventDayPaths& day) {
    Close();
    std::uint64_t indexSize = 0;
    if (!Index.OpenRegularForReading(day.Index) || !Index.Size(indexSize) || indexSize < 4 ||
        !Data.OpenRegularForReading(day.Data) || !Data.Size(DataSize) || DataSize == 0) {
        Close();
        return false;
    }
    Records = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(indexSize / 4, std::numeric_limits<std::uint32_t>::max()));
    return true;
}

void TEventDayReader::Close() {
    Index.Close();
    Data.Close();
    Records = 0;
    DataSize = 0;
}

bool TEventDayReader::ReadStored(std::uint32_t record, std::string& stored) const {
    stored.clear();
    if (record >= Records) return false;
    const bool last = record + 1 == Records;
    char entries[8];
    if (!Index.ReadAt(std::uint64_t{record} * 4, entries, last ? 4 : 8)) return false;
    const std::uint64_t start = EntryAt(entries);
    const std::uint64_t end = last ? DataSize : EntryAt(entries + 4);
    if (end <= start || start >= DataSize || end > DataSize) return false;
    stored.resize(end - start);
    if (Data.ReadAt(start, stored.data(), stored.size())) return true;
    stored.clear();
    return false;
}

}  // namespace orlith
