/*
 * Opens a committed day through OpenEventDay, keeps its handles and measured extent, and serves
 * one record at a time by reading neighbouring index entries and the data bytes between them.
 * ReadStored returns nothing until Open has succeeded.
 */
#include "store/EventDayReader.h"

#include "store/EventDayExtent.h"

namespace orlith {

bool TEventDayReader::Open(const TEventDayPaths& day) {
    // Closing first means a failed Open leaves the reader empty rather than still holding the
    // previous day.
    Close();
    TOpenEventDay open;
    if (!OpenEventDay(day, open) || open.Extent.Records == 0) return false;
    Index = std::move(open.Index);
    Data = std::move(open.Data);
    Records = open.Extent.Records;
    DataSize = open.Extent.DataBytes;
    IsDamaged = open.Extent.Damaged;
    return true;
}

void TEventDayReader::Close() {
    Index.Close();
    Data.Close();
    Records = 0;
    DataSize = 0;
    IsDamaged = false;
}

bool TEventDayReader::ReadStored(std::uint32_t record, std::string& stored) const {
    stored.clear();
    if (record >= Records) return false;
    // A record ends where the next entry begins; the last one has no next entry and ends at the
    // measured data size, so only four index bytes are read for it. With 3 records, record 2 ends
    // at DataSize.
    const bool last = record + 1 == Records;
    char entries[8];
    if (!Index.ReadAt(std::uint64_t{record} * 4, entries, last ? 4 : 8)) return false;
    const std::uint64_t start = IndexEntryAt(entries);
    const std::uint64_t end = last ? DataSize : IndexEntryAt(entries + 4);
    // An empty, reversed or out-of-range span is refused before anything is read.
    if (end <= start || start >= DataSize || end > DataSize) return false;
    stored.resize(end - start);
    if (Data.ReadAt(start, stored.data(), stored.size())) return true;
    stored.clear();
    return false;
}

}  // namespace orlith
