#pragma once

#include <filesystem>

namespace orlith {

// The folder of the files that come with the program (the alert sounds, the help pages):
// the installed data folder when the program runs from its installed place, else the
// program's own folder, as in the build tree.
std::filesystem::path ShippedFilesFolder(const std::filesystem::path& programFolder);

}  // namespace orlith
