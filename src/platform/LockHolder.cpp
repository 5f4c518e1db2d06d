/*
 * Writes and reads the single "pid<TAB>program" line a lock holder leaves in the lock file, and
 * turns it into a two-line message for someone locked out. The line counts only while its process
 * still runs, and that process's cgroup names any systemd service to stop.
 */
#include "platform/LockHolder.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>

#include "platform/ProcessIds.h"

namespace orlith {
namespace {

constexpr std::size_t kLongestHolderLine = 256;

// The last part of the process's cgroup when systemd runs it as a service.
std::string ServiceUnitOf(int pid) {
    std::ifstream cgroups("/proc/" + std::to_string(pid) + "/cgroup");
    std::string line;
    std::getline(cgroups, line);
    // rfind's npos plus one wraps to 0, so a line without '/' is taken whole; an unreadable file
    // gives an empty line and so no unit.
    const std::string unit = line.substr(line.rfind('/') + 1);
    return unit.ends_with(".service") ? unit : std::string();
}

}  // namespace

void WriteLockHolder(int descriptor, const std::string& program) {
    const std::string line = std::to_string(CurrentProcessId()) + '\t' + program + '\n';
    // Only a hint for others' messages: a failed write leaves them less to say.
    if (::ftruncate(descriptor, 0) != 0) return;
    [[maybe_unused]] const auto written = ::pwrite(descriptor, line.data(), line.size(), 0);
}

std::optional<TLockHolder> ReadLockHolder(const std::filesystem::path& lockFile) {
    std::ifstream file(lockFile, std::ios::binary);
    std::string line(kLongestHolderLine, '\0');
    file.read(line.data(), static_cast<std::streamsize>(line.size()));
    line.resize(static_cast<std::size_t>(file.gcount()));
    // Without a newline find gives npos, so min keeps the whole read; at most 256 bytes are
    // examined.
    line.resize(std::min(line.find('\n'), line.size()));
    const auto tab = line.find('\t');
    TLockHolder holder;
    // A file just emptied by a departing or starting holder has no tab and yields no holder, as
    // does a pid whose process has ended.
    if (tab == std::string::npos ||
        std::from_chars(line.data(), line.data() + tab, holder.Pid).ec != std::errc{} ||
        holder.Pid <= 0 || !ProcessIsRunning(holder.Pid))
        return std::nullopt;
    holder.Program = line.substr(tab + 1);
    holder.ServiceUnit = ServiceUnitOf(holder.Pid);
    return holder;
}

std::string HeldDataText(const std::optional<TLockHolder>& holder) {
    if (!holder)
        return "Orlith is running (its window or \"orlithctl watch\").\rMake the change there, "
               "or stop it and try again.";
    const std::string pid = std::to_string(holder->Pid);
    std::string text = "Orlith is running: " + holder->Program + " (process " + pid + ")";
    if (!holder->ServiceUnit.empty())
        return text + ", the service " + holder->ServiceUnit +
               ", holds your data.\rStop it with \"systemctl --user stop " + holder->ServiceUnit +
               "\" and try again.";
    if (holder->Program == "orlith")
        return text +
               " holds your data.\rMake the change in its window, or end it with \"orlith "
               "/stop\", and try again.";
    return text + " holds your data.\rStop it (Ctrl+C where it runs, or \"kill " + pid +
           "\") and try again.";
}

}  // namespace orlith
