#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/FileHandle.h"

namespace orlith {

enum class TFlush {
    None,    // the system writes the file back on its own schedule
    ToDisk,  // on disk when the call returns
};

// Creates or empties the file at path and writes bytes into it. On failure errorNumber
// says why; the file may then be missing or incomplete.
bool WriteWholeFile(const std::string& path, std::string_view bytes, TFileAccess access,
                    TFlush flush, int& errorNumber);
// Writes content through an open file, in as many writes as it takes; false from it is a
// failed write.
using TWriteContent = std::function<bool(TFileHandle& file)>;
// The content into a file just created, which is closed afterwards.
bool WriteWholeFile(TFileHandle& file, const TWriteContent& writeContent, TFlush flush,
                    int& errorNumber);

// The whole of a regular file, never through a link; false with errorNumber when it cannot
// be opened (openFailed) or read, or EFBIG when it holds more than maxBytes.
bool ReadWholeFile(const std::string& path, std::uint64_t maxBytes, std::string& bytes,
                   bool& openFailed, int& errorNumber);

}  // namespace orlith
