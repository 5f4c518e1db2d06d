/*
 * Scales each visible column's default width to the available width, applies caps and floors, then
 * gives the leftover to Filename, or to the first visible column when Filename is hidden.
 */
#include "ui/main/EventColumns.h"

#include <algorithm>
#include <optional>

namespace orlith {

TColumnWidths FitColumns(const TColumnWidths& current, int available, const TColumnWidths& floors) {
    TColumnWidths widths = current;
    int defaultSum = 0;
    for (int i = 0; i < kEventColumns; ++i)
        if (current[i] > 0) defaultSum += kDefaultColumnWidths[i];
    // With no visible column there is nothing to scale.
    if (defaultSum == 0) return widths;
    // All visible, 1018 available: defaults sum 509, factor 2; capped widths 141, 58, 72, 81, 118
    // leave Filename 548.
    const double factor = static_cast<double>(available) / defaultSum;
    const bool filenameShown = current[kFilenameColumn] > 0;
    std::optional<int> filler = filenameShown ? std::optional<int>(kFilenameColumn) : std::nullopt;
    for (int i : {0, 1, 2, 4, 5}) {
        if (current[i] <= 0) continue;
        // Without Filename, the first visible column fills the rest, replacing its scaled width.
        if (!filler) filler = i;
        widths[i] = static_cast<int>(factor * kDefaultColumnWidths[i]);
        const int cap = std::max(kColumnCaps[i], floors[i]);
        if (filenameShown && widths[i] > cap) widths[i] = cap;
        widths[i] = std::max(widths[i], floors[i]);
    }
    int others = 0;
    for (int i = 0; i < kEventColumns; ++i)
        if (i != *filler) others += widths[i];
    widths[*filler] = std::max(available - others, floors[*filler]);
    return widths;
}

}  // namespace orlith
