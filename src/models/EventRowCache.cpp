/*
 * Row serves a cached row, or on a miss shifts the window to that row, drops rows outside it and
 * stores a fresh read.
 */
#include "models/EventRowCache.h"

#include <algorithm>

namespace orlith {

void TEventRowCache::SetViewport(int top, int visibleRows) {
    Top = std::max(top, 0);
    Visible = std::max(visibleRows, 0);
}

const TEventRow* TEventRowCache::Find(int row) const {
    const auto found = Rows.find(row);
    return found == Rows.end() ? nullptr : &found->second;
}

const TEventRow& TEventRowCache::Row(int row, const TReader& read) {
    if (const auto found = Rows.find(row); found != Rows.end()) return found->second;
    FollowRead(row);
    Trim();
    return Rows.emplace(row, read(row)).first->second;
}

void TEventRowCache::FollowRead(int row) {
    if (row < Top) Top = row;
    // With Top 10 and Visible 5, row 15 leaves Top alone, while row 16 moves Top to 11; Trim then
    // keeps rows 11 through 16.
    if (row > Top + Visible) Top = row - Visible;
}

// The view's rows plus the one below it, which shows in part.
void TEventRowCache::Trim() {
    Rows.erase(Rows.begin(), Rows.lower_bound(Top));
    Rows.erase(Rows.upper_bound(Top + Visible), Rows.end());
}

}  // namespace orlith
