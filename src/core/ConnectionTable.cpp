#include "core/ConnectionTable.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

namespace orlith {

TIDDraw ClockSeededIDDraw() {
    const auto seed = std::chrono::steady_clock::now().time_since_epoch().count() ^
                      std::chrono::system_clock::now().time_since_epoch().count();
    return [engine = std::mt19937(static_cast<std::uint32_t>(seed)),
            dist = std::uniform_int_distribution<std::uint32_t>(0, 0xFFFFFF)]() mutable {
        return dist(engine);
    };
}

std::string FormatConnectionID(std::uint32_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", value & 0xFFFFFFu);
    return text;
}

namespace {

// Compared entry by entry, so a draw never matches characters of two neighbouring entries.
// A fixed-length memcmp compiles to two loads and compares: an import of thousands of
// connections runs this over the whole list for each one.
bool HoldsID(const std::string& ids, const std::string& id) {
    if (id.size() != kConnectionIDLength) return false;
    for (std::size_t at = 0; at + kConnectionIDEntry <= ids.size(); at += kConnectionIDEntry) {
        if (std::memcmp(ids.data() + at, id.data(), kConnectionIDLength) == 0) return true;
    }
    return false;
}

}  // namespace

std::string TConnectionTable::NewConnectionID(const TIDDraw& draw) {
    std::string id;
    do {
        id = FormatConnectionID(draw());
    } while (HoldsID(ConnectionIDs, id) || HoldsID(UnreadableIDs, id));
    ConnectionIDs += id;
    ConnectionIDs += ' ';
    return id;
}

std::string TConnectionTable::GetConnectionID(std::int32_t index) const {
    if (index < 0) return {};
    const std::size_t at = static_cast<std::size_t>(index) * kConnectionIDEntry;
    if (ConnectionIDs.size() < at + kConnectionIDEntry) return {};
    return ConnectionIDs.substr(at, kConnectionIDLength);
}

void TConnectionTable::RemoveConnectionID(std::int32_t index) {
    if (index < 0) return;
    const std::size_t at = static_cast<std::size_t>(index) * kConnectionIDEntry;
    if (at >= ConnectionIDs.size()) return;
    ConnectionIDs.erase(at, kConnectionIDEntry);
}

}  // namespace orlith
