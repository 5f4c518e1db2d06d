// Damaged stored bytes must unscramble to the text or to nothing, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Crypt32.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string key(orlith::kScrambleKeyLength, 'q');
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = orlith::Unscramble(bytes, key);
    // What verifies must scramble back to the same bytes.
    if (!text.empty() && orlith::Scramble(text, key) != bytes) __builtin_trap();
    return 0;
}
