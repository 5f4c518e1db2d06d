/*
 * Gives pages back while a large string is copied into a bigger one: GrowHeldOnce copies it in 1
 * MiB pieces and has ReleasePages drop each piece's whole pages as soon as they are copied.
 */
#include "platform/MemoryPages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace orlith {

void ReleasePages(char* begin, char* end) {
    static const auto pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const std::uintptr_t intoFirst = reinterpret_cast<std::uintptr_t>(begin) % pageSize;
    // Rounds begin up and end down to page boundaries: with 4096-byte pages, [5000, 13000) becomes
    // [8192, 12288).
    char* const first = begin + (intoFirst == 0 ? 0 : pageSize - intoFirst);
    char* const last = end - reinterpret_cast<std::uintptr_t>(end) % pageSize;
    if (first >= last) return;
    // Only a hint: where it is refused the pages stay until the block is freed.
    ::madvise(first, static_cast<std::size_t>(last - first), MADV_DONTNEED);
}

void GrowHeldOnce(std::string& text, std::size_t capacity) {
    constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
    std::string grown;
    grown.reserve(capacity);
    for (std::size_t at = 0; at < text.size(); at += kPieceBytes) {
        const std::size_t length = std::min(kPieceBytes, text.size() - at);
        grown.append(text, at, length);
        // Pages that straddle piece edges are not released; the old buffer keeps them until the
        // swap below hands it to grown, which frees it.
        ReleasePages(text.data() + at, text.data() + at + length);
    }
    text.swap(grown);
}

}  // namespace orlith
