#pragma once

#include <string>

namespace orlith {

// The mount point of the file system that holds path (the nearest existing folder of
// it): where a drive letter would name the volume.
std::string MountPointOf(const std::string& path);

}  // namespace orlith
