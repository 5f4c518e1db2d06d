#include "platform/WholeFile.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/StopSignals.h"

namespace orlith {
namespace {

constexpr std::size_t kCopyChunkBytes = 1 << 20;

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view bytes, TFileAccess access,
                    TFlush flush, int& errorNumber) {
    TFileHandle file;
    if (file.Create(path, access)) return WriteWholeFile(file, bytes, flush, errorNumber);
    errorNumber = file.Error();
    return false;
}

bool WriteWholeFile(TFileHandle& file, std::string_view bytes, TFlush flush, int& errorNumber) {
    const bool written = file.Write(bytes) && (flush == TFlush::None || file.Sync());
    errorNumber = written ? 0 : file.Error();
    // A failed close may be the first news of a write that did not reach the disk.
    if (!file.Close() && written) errorNumber = file.Error();
    return errorNumber == 0;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, bool& openFailed,
                   int& errorNumber) {
    bytes.clear();
    TFileHandle file;
    openFailed = !file.OpenRegularForReading(path);
    std::uint64_t size = 0;
    bool read = !openFailed && file.Size(size);
    if (read) {
        bytes.resize(static_cast<std::size_t>(size));
        read = file.ReadAt(0, bytes.data(), bytes.size());
    }
    errorNumber = read ? 0 : file.Error();
    if (!read) bytes.clear();
    return read;
}

bool AppendWholeFile(TFileHandle& target, const std::string& path, std::uint64_t& copied) {
    copied = 0;
    std::uint64_t at = 0;
    if (!target.Size(at)) return false;
    TFileHandle source;
    std::uint64_t size = 0;
    if (!source.OpenRegularForReading(path)) return source.Error() == ENOENT;
    if (!source.Size(size)) return false;
    // What grows while it is copied is not this copy's business.
    std::vector<char> chunk(kCopyChunkBytes);
    while (copied < size) {
        if (StopRequested()) return false;
        std::size_t got = 0;
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - copied));
        if (!source.Read(chunk.data(), want, got)) return false;
        if (got == 0) return true;
        if (!target.WriteAt(at + copied, std::string_view(chunk.data(), got))) return false;
        copied += got;
    }
    return true;
}

}  // namespace orlith
