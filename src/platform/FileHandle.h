#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orlith {

// Who may read a file this program creates.
enum class TFileAccess {
    OwnerOnly,  // the user's data: nobody else's business
    Shared,     // a document the user exports: as the user's umask allows
};

enum class TFileKind { Regular, Folder, Other };

// One open file. Every call that fails returns false and leaves the system's error
// number in Error(), for the "Reason: " of a message.
class TFileHandle {
public:
    TFileHandle() = default;
    ~TFileHandle() { Close(); }
    TFileHandle(TFileHandle&& other) noexcept;
    TFileHandle& operator=(TFileHandle&& other) noexcept;
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;

    bool OpenForReading(const std::string& path);
    // A FIFO or device opens at once instead of waiting for a peer: for callers that take
    // regular files only and check Kind() next.
    bool OpenForReadingWithoutWaiting(const std::string& path);
    // Only a regular file, never through a link and never waiting for a peer: a folder
    // fails with EISDIR, a link with ELOOP, anything else (a FIFO, a device) with EINVAL.
    bool OpenRegularForReading(const std::string& path);
    // Creates the file for writing, or empties it when it exists.
    bool Create(const std::string& path, TFileAccess access);
    // Opens the file for writing as it is, creating it when missing; never through a link.
    bool OpenForWriting(const std::string& path, TFileAccess access);
    // A new owner-only file named after pattern, whose trailing "XXXXXX" becomes unique;
    // never an existing file, never followed through a link. pattern gets the name.
    bool CreateUnique(std::string& pattern);
    bool IsOpen() const { return Fd >= 0; }
    // False when the system reports a failure of writes it had still to finish.
    bool Close();

    bool Kind(TFileKind& kind) const;
    bool Size(std::uint64_t& size) const;
    // Up to capacity bytes from the current position; got is 0 at the end.
    bool Read(char* data, std::size_t capacity, std::size_t& got);
    // All of length bytes at offset, or false.
    bool ReadAt(std::uint64_t offset, char* data, std::size_t length) const;
    // All of bytes at the current position, or false.
    bool Write(std::string_view bytes);
    bool WriteAt(std::uint64_t offset, std::string_view bytes);
    bool Truncate(std::uint64_t size);
    // Written data is on disk when this returns true.
    bool Sync();

    int Error() const { return LastError; }

private:
    bool OpenWith(const std::string& path, int flags, unsigned mode);
    bool Fail(int errorNumber) const;

    int Fd = -1;
    mutable int LastError = 0;
};

}  // namespace orlith
