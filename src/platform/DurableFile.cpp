#include "platform/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace orlith {
namespace {

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

bool SyncFolder(const std::string& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, TWriteStage& stage,
                         int& errorNumber) {
    const std::string temporary = path + ".new";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        stage = TWriteStage::Create;
        errorNumber = errno;
        return false;
    }
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    errorNumber = written ? 0 : errno;
    if (::close(fd) != 0 && written) errorNumber = errno;
    if (errorNumber == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) errorNumber = errno;
    if (errorNumber != 0) {
        stage = TWriteStage::Write;
        ::unlink(temporary.c_str());
        return false;
    }
    stage = TWriteStage::None;
    SyncFolder(FolderOf(path));
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, bool& openFailed,
                   int& errorNumber) {
    bytes.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    openFailed = fd < 0;
    if (openFailed) {
        errorNumber = errno;
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (ok && done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                ok = false;
                if (got == 0) errno = EIO;  // shorter than its size said
            } else {
                done += static_cast<std::size_t>(got);
            }
        }
    }
    errorNumber = ok ? 0 : errno;
    ::close(fd);
    if (!ok) bytes.clear();
    return ok;
}

}  // namespace orlith
