#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orlith {

// One open file of a day's event set, read and written at explicit offsets.
class TEventFileHandle {
public:
    TEventFileHandle() = default;
    ~TEventFileHandle() { Close(); }
    TEventFileHandle(const TEventFileHandle&) = delete;
    TEventFileHandle& operator=(const TEventFileHandle&) = delete;

    bool OpenForReading(const std::string& path);
    // Creates the file, or empties it when it exists.
    bool CreateForWriting(const std::string& path);
    bool IsOpen() const { return Fd >= 0; }
    void Close();

    bool Size(std::uint64_t& size) const;
    // All of length bytes, or false.
    bool ReadAt(std::uint64_t offset, char* data, std::size_t length) const;
    bool WriteAt(std::uint64_t offset, std::string_view bytes);
    bool Truncate(std::uint64_t size);
    bool Sync();
    // Appends the whole content of the file at path; a missing file adds nothing.
    bool AppendContentOf(const std::string& path, std::uint64_t& copied);

private:
    int Fd = -1;
};

bool EventFileExists(const std::string& path);
// True when the file is gone afterwards, also when it was never there.
bool RemoveEventFile(const std::string& path);
// Replaces `to` in one step.
bool RenameEventFile(const std::string& from, const std::string& to);
// An empty file that is on disk when this returns.
bool CreateSyncedEmptyFile(const std::string& path);

}  // namespace orlith
