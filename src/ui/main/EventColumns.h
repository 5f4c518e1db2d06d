#pragma once

#include <array>

namespace orlith {

inline constexpr int kEventColumns = 6;
inline constexpr int kStatusColumn = 1;
inline constexpr int kItemColumn = 2;
inline constexpr int kFilenameColumn = 3;
using TColumnWidths = std::array<int, kEventColumns>;

inline constexpr TColumnWidths kDefaultColumnWidths = {121, 43, 52, 129, 61, 103};
// The most a column other than Filename grows to while Filename is there to take the rest.
inline constexpr TColumnWidths kColumnCaps = {141, 58, 72, 0, 81, 118};

// The visible columns (width above 0) share the available width in proportion to their
// default widths, each capped while Filename is visible; Filename, or else the first
// visible column, takes what is left. Hidden columns stay hidden. No column is narrower
// than its floor (the width its title and widest fixed text need in the font on show),
// and a cap below the floor rises to it.
TColumnWidths FitColumns(const TColumnWidths& current, int available,
                         const TColumnWidths& floors = {});

}  // namespace orlith
