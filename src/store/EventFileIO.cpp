/*
 * Wraps POSIX file descriptors for the event files: a handle that opens, sizes, reads and writes
 * at offsets, truncates and syncs, plus free functions that test for, remove and rename files and
 * create an empty synced one. Reads and writes loop until every byte is done and retry on EINTR,
 * and created files are readable and writable by their owner alone.
 */
#include "store/EventFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace orlith {
namespace {

// The user's events are nobody else's business.
constexpr mode_t kEventFileMode = 0600;
// Appending copies through a 1 MiB buffer, so files of any size use bounded memory.
constexpr std::size_t kCopyChunkBytes = 1 << 20;

}  // namespace

bool TEventFileHandle::OpenForReading(const std::string& path) {
    // Whatever was open is closed first, so a reused handle does not leak its descriptor.
    Close();
    Fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return Fd >= 0;
}

bool TEventFileHandle::CreateForWriting(const std::string& path) {
    Close();
    // O_TRUNC empties an existing file; the mode applies only when the file is newly created.
    Fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, kEventFileMode);
    return Fd >= 0;
}

void TEventFileHandle::Close() {
    if (Fd < 0) return;
    ::close(Fd);
    Fd = -1;
}

bool TEventFileHandle::Size(std::uint64_t& size) const {
    struct stat info {};
    // A negative st_size is refused instead of being cast to a huge size.
    if (Fd < 0 || ::fstat(Fd, &info) != 0 || info.st_size < 0) return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

bool TEventFileHandle::ReadAt(std::uint64_t offset, char* data, std::size_t length) const {
    if (Fd < 0) return false;
    while (length > 0) {
        const ssize_t got = ::pread(Fd, data, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        // Zero means the file ended before length bytes arrived; that counts as failure, so a
        // short file never passes as a full read.
        if (got <= 0) return false;
        data += got;
        length -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool TEventFileHandle::WriteAt(std::uint64_t offset, std::string_view bytes) {
    if (Fd < 0) return false;
    while (!bytes.empty()) {
        const ssize_t written =
            ::pwrite(Fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) continue;
        // Zero bytes written would repeat forever, so it counts as failure too.
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
    return true;
}

bool TEventFileHandle::Truncate(std::uint64_t size) {
    return Fd >= 0 && ::ftruncate(Fd, static_cast<off_t>(size)) == 0;
}

bool TEventFileHandle::Sync() {
    return Fd >= 0 && ::fsync(Fd) == 0;
}

bool TEventFileHandle::AppendContentOf(const std::string& path, std::uint64_t& copied) {
    copied = 0;
    std::uint64_t at = 0;
    // Writing begins at the size taken here, and copied advances only by bytes written, so after a
    // failure it tells how many were appended.
    if (!Size(at)) return false;
    const int source = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A missing source is success with nothing copied; any other open error fails.
    if (source < 0) return errno == ENOENT;
    std::vector<char> chunk(kCopyChunkBytes);
    bool ok = true;
    while (ok) {
        const ssize_t got = ::read(source, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // End of file ends the copy with success, a read error with failure.
            ok = got == 0;
            break;
        }
        ok = WriteAt(at + copied, std::string_view(chunk.data(), static_cast<std::size_t>(got)));
        if (ok) copied += static_cast<std::uint64_t>(got);
    }
    ::close(source);
    return ok;
}

bool EventFileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool RemoveEventFile(const std::string& path) {
    // ENOENT counts as success, so removing a file twice is not an error.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool RenameEventFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool CreateSyncedEmptyFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kEventFileMode);
    if (fd < 0) return false;
    // The sync result is kept so the descriptor is closed even when fsync fails; either failure
    // returns false.
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

}  // namespace orlith
