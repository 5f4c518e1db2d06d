#pragma once

#include <cstdint>

namespace orlith {

// Result of the parse-and-compare step of a check.
enum TCompareOutcome : std::uint8_t {
    coChanged = 0,
    coEventLimit = 1,
    coUnchanged = 2,
    coInvalidSignature = 3,
    coIOError = 4,
    coUnknownStructure = 5,
    coListingTooLarge = 6,
    // The stored snapshot is larger than any snapshot written within the bounds.
    coStoredSnapshotTooLarge = 7,
};

// Error-state change that a check found.
enum TErrorAlert : std::uint8_t { eaNone = 0, eaFixed = 1, eaRaised = 2 };

// Events a check wrote, by status.
struct TCheckCounts {
    std::int32_t Added = 0;
    std::int32_t Modified = 0;
    std::int32_t Deleted = 0;

    bool operator==(const TCheckCounts&) const = default;
};

}  // namespace orlith
