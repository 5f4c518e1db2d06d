#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace orlith {

// Who holds the instance lock, as its holder wrote it into the lock file.
struct TLockHolder {
    int Pid = 0;
    // What the holder calls itself: "orlith", "orlithctl watch", ...
    std::string Program;
    // The systemd unit that runs it ("orlith-watch.service"), empty when none does.
    std::string ServiceUnit;
};

// The line a holder writes into the lock file it holds open as descriptor.
void WriteLockHolder(int descriptor, const std::string& program);

// The holder named in the lock file, while that process still runs; none for a file
// without a name (a holder just starting, or an older version).
std::optional<TLockHolder> ReadLockHolder(const std::filesystem::path& lockFile);

// For a person who cannot change the data now: who holds it, then how to end it, on a
// second line (lines end with CR, as in the message dialog).
std::string HeldDataText(const std::optional<TLockHolder>& holder);

}  // namespace orlith
