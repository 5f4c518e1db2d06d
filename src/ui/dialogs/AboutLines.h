#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace orlith {

// What the About box tells of the system the program runs on.
struct TSystemFacts {
    QString ProductName;    // "Debian GNU/Linux 12 (bookworm)"
    QString KernelType;     // "linux"
    QString KernelVersion;  // "6.1.0-28-amd64"
    std::optional<std::uint64_t> MemoryKiB;
};

TSystemFacts RunningSystemFacts();

// "Version: 0.1"
QString VersionLine(const std::string& version);
// The system's name and its kernel's version.
QString SystemLine(const TSystemFacts& facts);
// The total physical memory in KB; empty when the system does not say.
QString MemoryLine(const TSystemFacts& facts);

}  // namespace orlith
