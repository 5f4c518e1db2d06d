/*
 * Wraps one POSIX descriptor: every open first closes any earlier one and adds O_CLOEXEC, and each
 * failing call goes through Fail, which stores errno in LastError and returns false. Reads and
 * writes retry on EINTR, and the positioned forms leave the file position alone. A moved-from
 * handle holds -1, so its destructor's Close does nothing.
 */
#include "platform/FileHandle.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace orlith {

TFileHandle::TFileHandle(TFileHandle&& other) noexcept
    : Fd(std::exchange(other.Fd, -1)), LastError(other.LastError) {}

// The self-move test keeps Close from shutting the descriptor that would then be taken back.
TFileHandle& TFileHandle::operator=(TFileHandle&& other) noexcept {
    if (this != &other) {
        Close();
        Fd = std::exchange(other.Fd, -1);
        LastError = other.LastError;
    }
    return *this;
}

// Const with a mutable LastError, so query calls such as Size and Kind can record failures too.
bool TFileHandle::Fail(int errorNumber) const {
    LastError = errorNumber;
    return false;
}

bool TFileHandle::OpenWith(const std::string& path, int flags, unsigned mode) {
    Close();
    Fd = ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
    return Fd >= 0 || Fail(errno);
}

bool TFileHandle::OpenForReading(const std::string& path) {
    return OpenWith(path, O_RDONLY, 0);
}

bool TFileHandle::OpenForReadingWithoutWaiting(const std::string& path) {
    return OpenWith(path, O_RDONLY | O_NONBLOCK, 0);
}

bool TFileHandle::OpenRegularForReading(const std::string& path) {
    // O_NONBLOCK keeps a FIFO from blocking the open; O_NOFOLLOW makes a final link fail with
    // ELOOP.
    if (!OpenWith(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK, 0)) return false;
    TFileKind kind = TFileKind::Other;
    if (!Kind(kind)) {
        Close();
        return false;
    }
    if (kind == TFileKind::Regular) return true;
    Close();
    // The open succeeded but found the wrong kind, so the handle is closed and the error named
    // here, since open reported none.
    return Fail(kind == TFileKind::Folder ? EISDIR : EINVAL);
}

bool TFileHandle::Create(const std::string& path, TFileAccess access) {
    // The mode applies only when the file is new; an existing file keeps its permissions and is
    // emptied.
    return OpenWith(path, O_WRONLY | O_CREAT | O_TRUNC,
                    access == TFileAccess::OwnerOnly ? 0600 : 0666);
}

bool TFileHandle::OpenForWriting(const std::string& path, TFileAccess access) {
    return OpenWith(path, O_WRONLY | O_CREAT | O_NOFOLLOW,
                    access == TFileAccess::OwnerOnly ? 0600 : 0666);
}

// pattern.data() is rewritten in place, so the caller's string receives the chosen name.
bool TFileHandle::CreateUnique(std::string& pattern) {
    Close();
    // mkostemp creates with O_EXCL and mode 0600.
    Fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    return Fd >= 0 || Fail(errno);
}

bool TFileHandle::Close() {
    if (Fd < 0) return true;
    // Fd becomes -1 before close reports, so even a failed close leaves the handle closed and
    // never closes twice.
    const bool closed = ::close(std::exchange(Fd, -1)) == 0;
    return closed || Fail(errno);
}

bool TFileHandle::Kind(TFileKind& kind) const {
    struct stat info {};
    if (Fd < 0) return Fail(EBADF);
    if (::fstat(Fd, &info) != 0) return Fail(errno);
    kind = S_ISREG(info.st_mode)   ? TFileKind::Regular
           : S_ISDIR(info.st_mode) ? TFileKind::Folder
                                   : TFileKind::Other;
    return true;
}

bool TFileHandle::Size(std::uint64_t& size) const {
    struct stat info {};
    if (Fd < 0) return Fail(EBADF);
    if (::fstat(Fd, &info) != 0) return Fail(errno);
    if (info.st_size < 0) return Fail(EINVAL);
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

bool TFileHandle::Read(char* data, std::size_t capacity, std::size_t& got) {
    got = 0;
    if (Fd < 0) return Fail(EBADF);
    for (;;) {
        // One read per call: a short count is returned as is, and only EINTR retries.
        const ssize_t count = ::read(Fd, data, capacity);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return Fail(errno);
        got = static_cast<std::size_t>(count);
        return true;
    }
}

bool TFileHandle::ReadAt(std::uint64_t offset, char* data, std::size_t length) const {
    if (Fd < 0) return Fail(EBADF);
    // Each pread resumes where the last stopped; with offset 100 and length 10, a first read of 4
    // bytes retries at 104 for 6.
    while (length > 0) {
        const ssize_t got = ::pread(Fd, data, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return Fail(got == 0 ? EIO : errno);  // EIO: shorter than asked
        data += got;
        length -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

bool TFileHandle::Write(std::string_view bytes) {
    if (Fd < 0) return Fail(EBADF);
    while (!bytes.empty()) {
        const ssize_t written = ::write(Fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes would loop forever, so it is reported as a full disk.
        if (written <= 0) return Fail(written == 0 ? ENOSPC : errno);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool TFileHandle::WriteAt(std::uint64_t offset, std::string_view bytes) {
    if (Fd < 0) return Fail(EBADF);
    while (!bytes.empty()) {
        const ssize_t written =
            ::pwrite(Fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return Fail(written == 0 ? ENOSPC : errno);
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
    return true;
}

bool TFileHandle::Truncate(std::uint64_t size) {
    if (Fd < 0) return Fail(EBADF);
    return ::ftruncate(Fd, static_cast<off_t>(size)) == 0 || Fail(errno);
}

bool TFileHandle::Sync() {
    if (Fd < 0) return Fail(EBADF);
    return ::fsync(Fd) == 0 || Fail(errno);
}

}  // namespace orlith
