#include "platform/ShippedFiles.h"

namespace orlith {

std::filesystem::path ShippedFilesFolder(const std::filesystem::path& programFolder) {
    // Relative, so that an installed tree still works when moved or unpacked elsewhere.
    const auto installed = (programFolder / ORLITH_SHIPPED_FILES_FROM_PROGRAM).lexically_normal();
    std::error_code ec;
    return std::filesystem::is_directory(installed, ec) ? installed : programFolder;
}

}  // namespace orlith
