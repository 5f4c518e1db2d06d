#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace orlith {

// The per-user single-instance lock. The operating system drops it when the holding
// process ends in any way, so a crash never blocks the next start.
class TInstanceLock {
public:
    // errorNumber is EWOULDBLOCK when another instance holds the lock, else why the lock
    // file could not be made or opened. The holder's name goes into the file, so that
    // others can say who holds it (ReadLockHolder).
    static std::optional<TInstanceLock> TryAcquire(const std::filesystem::path& file,
                                                   const std::string& holder, int& errorNumber);
    static std::optional<TInstanceLock> TryAcquire(const std::filesystem::path& file,
                                                   const std::string& holder) {
        int errorNumber = 0;
        return TryAcquire(file, holder, errorNumber);
    }
    static std::filesystem::path DefaultFile();  // beside the settings store

    TInstanceLock(TInstanceLock&& other) noexcept : Descriptor(other.Descriptor) {
        other.Descriptor = -1;
    }
    TInstanceLock& operator=(TInstanceLock&& other) noexcept {
        std::swap(Descriptor, other.Descriptor);
        return *this;
    }
    TInstanceLock(const TInstanceLock&) = delete;
    ~TInstanceLock();

private:
    explicit TInstanceLock(int descriptor) : Descriptor(descriptor) {}
    int Descriptor;
};

}  // namespace orlith
