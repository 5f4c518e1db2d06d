/*
 * Reads the total memory from /proc/meminfo: PhysicalMemoryKiB takes the whole file as text and
 * MemTotalKiB parses its first MemTotal line.
 */
#include "platform/PhysicalMemory.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <string>

namespace orlith {

std::optional<std::uint64_t> MemTotalKiB(std::string_view meminfo) {
    constexpr std::string_view kLabel = "MemTotal:";
    for (std::size_t start = 0; start < meminfo.size();) {
        const std::size_t end = std::min(meminfo.find('\n', start), meminfo.size());
        std::string_view line = meminfo.substr(start, end - start);
        // Past a last line without a newline, end equals size, so start passes size and the loop
        // ends.
        start = end + 1;
        if (!line.starts_with(kLabel)) continue;
        line.remove_prefix(kLabel.size());
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        std::uint64_t kib = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), kib);
        // Leading spaces are skipped, but exactly " kB" must follow the number: "MemTotal:   16384
        // kB" gives 16384, while a tab or a trailing space gives none.
        if (error != std::errc() || std::string_view(rest, line.data() + line.size()) != " kB")
            return std::nullopt;
        return kib;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> PhysicalMemoryKiB() {
    std::ifstream file("/proc/meminfo");
    std::ostringstream text;
    text << file.rdbuf();
    return MemTotalKiB(text.str());
}

}  // namespace orlith
