#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/DateTime.h"
#include "core/TextLines.h"

namespace orlith {

// The type-and-permission test of a long-listing line, on its upper-cased form.
bool IsListingItemLine(std::string_view upperCased);
// An entry of a long listing, as the snapshot takes it: 16 bytes at least, the test above
// passed in any letter case. Any other line ending in ":" is a section header.
bool IsEntryLine(std::string_view line);

// What one Unix long-listing entry line holds.
struct TEntryColumns {
    std::string_view Name;
    std::string_view Target;  // of a link
    std::int64_t Size = 0;
    TDateTime Modified = 0;
};

// Splits an entry line into its columns. today supplies the year of "hh:mm" dates and
// stands in for a day or year that is not a number. False when the line cannot be read.
bool ParseEntryColumns(std::string_view line, const TDateParts& today, TEntryColumns& columns);

// Days with exactly eight decimals and the user's decimal separator.
std::string FormatSnapshotDate(TDateTime value, char decimalSeparator);

inline constexpr char kSizeSeparator = '\x08';
inline constexpr char kDateSeparator = '\x09';

// Bounds that keep a hostile listing from growing a snapshot beyond what memory and the
// stored file can hold: the bytes of one path (with a link's target), and of the whole.
inline constexpr std::size_t kMaxSnapshotPathBytes = 4'096;
// A check holds the stored snapshot and the new one at once, so the whole bound counts
// twice: 256 MiB is five times a million-entry tree's snapshot, and a listing of deep
// paths (each entry repeats its directory's path) stops there, not at gigabytes.
inline constexpr std::size_t kMaxSnapshotBytes = std::size_t{256} << 20;
// A stored snapshot within the bound above, with its line ends (a line holds 20 bytes at
// least, so ends add a tenth) and scrambling.
inline constexpr std::size_t kMaxSignatureFileBytes = kMaxSnapshotBytes / 4 * 5;

enum class TSnapshotBuild { Built, UnknownStructure, TooLarge };

// Told how many lines of the listing have been read for good.
using TLinesRead = std::function<void(std::size_t lines)>;

// The snapshot lines (kind and path, 0x08, size, 0x09, date) of a listing, "-la" or
// "-laR", unsorted. pump runs before every hundredth line, linesRead now and then.
// UnknownStructure when an entry line cannot be read, TooLarge when a bound above is
// reached.
TSnapshotBuild BuildSnapshot(const TTextLines& listing, const TDateParts& today,
                             char decimalSeparator, TTextLines& snapshot,
                             const std::function<void()>& pump,
                             const TLinesRead& linesRead = nullptr);
// True when BuildSnapshot built it.
bool BuildSnapshotLines(const TTextLines& listing, const TDateParts& today, char decimalSeparator,
                        TTextLines& snapshot, const std::function<void()>& pump);

}  // namespace orlith
