/*
 * Finds the mount point by walking up from path: first to the nearest ancestor that stat accepts,
 * then on up while each parent has the same device number.
 */
#include "platform/MountPoint.h"

#include <sys/stat.h>

#include <filesystem>

namespace orlith {

std::string MountPointOf(const std::string& path) {
    std::error_code ec;
    std::filesystem::path at = std::filesystem::absolute(path, ec);
    struct stat info {};
    while (::stat(at.c_str(), &info) != 0 && at.has_parent_path() && at != at.parent_path())
        at = at.parent_path();
    // Climb while the parent is on the same device.
    for (;;) {
        const std::filesystem::path parent = at.parent_path();
        struct stat above {};
        // Stops at the root, where parent_path gives the path back, or at a parent that cannot be
        // stat'ed.
        if (parent == at || ::stat(parent.c_str(), &above) != 0 || above.st_dev != info.st_dev)
            break;
        at = parent;
    }
    return at.string();
}

}  // namespace orlith
