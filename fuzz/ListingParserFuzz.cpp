// Any bytes as a LIST reply: the parser must neither crash nor read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scan/ListingParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orlith::TTextLines listing =
        orlith::TTextLines::Split(std::string(reinterpret_cast<const char*>(data), size));
    orlith::TTextLines snapshot;
    if (orlith::BuildSnapshotLines(listing, {2026, 12, 16}, '.', snapshot, nullptr))
        snapshot.SortOrdinal();
    return 0;
}
