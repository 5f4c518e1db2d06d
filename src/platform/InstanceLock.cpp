/*
 * Takes the per-user lock as an flock on a file under the config folder: the open creates the
 * file, a non-blocking exclusive lock succeeds or fails at once, and the winner writes its name
 * in. The destructor empties and closes the file, which releases the lock.
 */
#include "platform/InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/LockHolder.h"
#include "platform/XdgPaths.h"

namespace orlith {

std::filesystem::path TInstanceLock::DefaultFile() {
    return ConfigHome() / "Orlith" / "instance.lock";
}

std::optional<TInstanceLock> TInstanceLock::TryAcquire(const std::filesystem::path& file,
                                                       const std::string& holder,
                                                       int& errorNumber) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        errorNumber = errno;
        return std::nullopt;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // An interrupted try is reported as held, so callers get a single answer for "not now".
        errorNumber = errno == EINTR ? EWOULDBLOCK : errno;
        ::close(fd);
        return std::nullopt;
    }
    errorNumber = 0;
    WriteLockHolder(fd, holder);
    return TInstanceLock(fd);
}

TInstanceLock::~TInstanceLock() {
    if (Descriptor < 0) return;
    // The next holder's name replaces this one; until then the file names nobody.
    [[maybe_unused]] const int emptied = ::ftruncate(Descriptor, 0);
    ::close(Descriptor);  // closing releases the lock
}

}  // namespace orlith
