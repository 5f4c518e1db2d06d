/*
 * Thin wrappers over POSIX calls on names: each returns whether the call succeeded, keeping errno
 * only where an errorNumber is asked for.
 */
#include "platform/FileEntries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace orlith {

bool FileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool RemoveFile(const std::string& path) {
    // ENOENT from unlink counts as success, since the file is absent either way.
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool RenameFile(const std::string& from, const std::string& to, int& errorNumber) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    errorNumber = errno;
    return false;
}

bool RenameFile(const std::string& from, const std::string& to) {
    int errorNumber = 0;
    return RenameFile(from, to, errorNumber);
}

bool SyncFolder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool RestrictToOwner(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;
    // Folders get 0700 so the owner can still list and enter them; files get 0600.
    return ::chmod(path.c_str(), S_ISDIR(info.st_mode) ? 0700 : 0600) == 0;
}

}  // namespace orlith
