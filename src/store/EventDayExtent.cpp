#include "store/EventDayExtent.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "platform/StopSignals.h"
#include "store/EventStore.h"

namespace orlith {
namespace {

constexpr std::uint64_t kEntryBytes = 4;
constexpr std::uint64_t kEntriesPerRead = 65'536;
constexpr std::size_t kCopyChunkBytes = 1 << 20;
// Far above a stored record (a path of a few KiB, escaped, scrambled), far below what a
// damaged data file may hold after it.
constexpr std::uint64_t kMaxRecordBytes = 1 << 20;

// The file's size; a missing file stays closed, of size 0.
bool OpenDayFile(const std::string& path, TFileHandle& file, std::uint64_t& size) {
    size = 0;
    if (file.OpenRegularForReading(path)) return file.Size(size);
    return file.Error() == ENOENT;
}

}  // namespace

std::uint32_t IndexEntryAt(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
           static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

bool OpenEventDay(const TEventDayPaths& day, TOpenEventDay& open) {
    std::uint64_t indexBytes = 0;
    std::uint64_t dataBytes = 0;
    open.Extent = {};
    return OpenDayFile(day.Index, open.Index, indexBytes) &&
           OpenDayFile(day.Data, open.Data, dataBytes) &&
           MeasureEventDay(open.Index, indexBytes, dataBytes, open.Extent);
}

bool MeasureEventDay(const TFileHandle& index, std::uint64_t indexBytes, std::uint64_t dataBytes,
                     TEventDayExtent& extent) {
    extent = {};
    const std::uint64_t entries = indexBytes / kEntryBytes;
    // Every record holds a byte at least, and a day no more than its bound.
    const std::uint64_t possible =
        std::min({entries, dataBytes, std::uint64_t{kMaxEventsPerDayFile}});
    std::vector<char> block;
    std::uint64_t previous = 0;
    std::uint64_t valid = 0;
    // Past the last good entry, the next one when it still rises: it claims an end that the
    // data does not hold.
    bool endBeyondData = false;
    while (valid < possible) {
        const std::uint64_t count = std::min(possible - valid, kEntriesPerRead);
        block.resize(count * kEntryBytes);
        if (!index.ReadAt(valid * kEntryBytes, block.data(), block.size())) return false;
        std::uint64_t i = 0;
        for (; i < count; ++i) {
            const std::uint64_t offset = IndexEntryAt(block.data() + i * kEntryBytes);
            const bool rises = valid + i == 0 || offset > previous;
            if (offset >= dataBytes || !rises) {
                endBeyondData = rises;
                break;
            }
            previous = offset;
        }
        valid += i;
        if (i < count) break;
    }
    extent.Records = static_cast<std::uint32_t>(valid);
    if (valid > 0) {
        // The last record cannot be read where its end is beyond the data.
        extent.DataBytes =
            endBeyondData ? previous : std::min(dataBytes, previous + kMaxRecordBytes);
    }
    extent.Damaged = valid < entries || extent.DataBytes < dataBytes;
    return true;
}

bool AppendFileStart(TFileHandle& target, const TFileHandle& source, std::uint64_t bytes) {
    std::uint64_t at = 0;
    if (!target.Size(at)) return false;
    std::vector<char> chunk(
        static_cast<std::size_t>(std::min<std::uint64_t>(kCopyChunkBytes, bytes)));
    for (std::uint64_t copied = 0; copied < bytes;) {
        if (StopRequested()) return false;
        const auto want =
            static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), bytes - copied));
        if (!source.ReadAt(copied, chunk.data(), want) ||
            !target.WriteAt(at + copied, std::string_view(chunk.data(), want)))
            return false;
        copied += want;
    }
    return true;
}

}  // namespace orlith
