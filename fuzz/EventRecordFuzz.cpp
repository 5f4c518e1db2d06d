// Any record text from a damaged event file: parsed or refused, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/EventStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const orlith::TFormatSettings format;
    orlith::ParseEventRecord(std::string_view(reinterpret_cast<const char*>(data), size), 46372.0,
                             format);
    return 0;
}
