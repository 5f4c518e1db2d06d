#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orlith {

// The total physical memory in KiB, as the "MemTotal:" line of /proc/meminfo gives it;
// none when the text holds no such line or its number cannot be read.
std::optional<std::uint64_t> MemTotalKiB(std::string_view meminfo);

// The running system's total physical memory in KiB; none when the system will not say.
std::optional<std::uint64_t> PhysicalMemoryKiB();

}  // namespace orlith
