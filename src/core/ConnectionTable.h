#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Connection.h"

namespace orlith {

inline constexpr std::size_t kConnectionIDLength = 6;
inline constexpr std::size_t kConnectionIDEntry = 7;  // six digits and one blank

// Draws uniformly from 0 .. 0xFFFFFF; injected so tests can force collisions.
using TIDDraw = std::function<std::uint32_t()>;
TIDDraw ClockSeededIDDraw();

// The program-wide connection table, its selection and the text of all connection IDs.
// Entry i of ConnectionIDs is always the ID of Dbs[i].
struct TConnectionTable {
    std::vector<TDb> Dbs;
    std::int32_t SelectedConnection = -1;
    std::int32_t ScannedConnection = -1;
    std::string ConnectionIDs;
    // Listed in the store but not loaded, in the same form: kept in the stored list, and
    // never drawn for a new connection, so that their keys stay as they are.
    std::string UnreadableIDs;

    std::int32_t ConnectionCount() const { return static_cast<std::int32_t>(Dbs.size()); }
    bool IsValidIndex(std::int32_t index) const { return index >= 0 && index < ConnectionCount(); }

    // Draws a fresh ID, appends it and its blank to ConnectionIDs, returns the six digits.
    std::string NewConnectionID(const TIDDraw& draw);
    std::string GetConnectionID(std::int32_t index) const;
    void RemoveConnectionID(std::int32_t index);
};

std::string FormatConnectionID(std::uint32_t value);

}  // namespace orlith
