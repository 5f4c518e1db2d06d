/*
 * Resolves per-user folders. Each environment variable is used only when its value is absolute;
 * otherwise the folder falls back to a place under the home folder. The home folder itself falls
 * back to the password database and finally to "/". The documents folder comes from user-dirs.dirs
 * in the config folder, and the program file from the /proc self link.
 */
#include "platform/XdgPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace orlith {
namespace {

// The base-directory rules ignore relative values.
std::filesystem::path AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') return {};
    return value;
}

// Reads XDG_DOCUMENTS_DIR="$HOME/..." from user-dirs.dirs, the file xdg-user-dirs writes.
std::filesystem::path DocumentsFromUserDirs() {
    std::ifstream file(ConfigHome() / "user-dirs.dirs");
    const std::string prefix = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(file, line);) {
        if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"')
            continue;
        // For XDG_DOCUMENTS_DIR="$HOME/Docs" this takes $HOME/Docs, the text between the quotes.
        // The length check above keeps a line made only of the prefix from giving a negative
        // length.
        std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        // "$HOME" is five characters, so "$HOME/Docs" becomes the home folder followed by "/Docs".
        // A value that is neither $HOME-based nor absolute is passed over.
        if (value.rfind("$HOME", 0) == 0) return HomeFolder().string() + value.substr(5);
        if (!value.empty() && value[0] == '/') return value;
    }
    return {};
}

}  // namespace

std::filesystem::path HomeFolder() {
    if (auto home = AbsoluteFromEnv("HOME"); !home.empty()) return home;
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "/";
}

std::filesystem::path ConfigHome() {
    if (auto dir = AbsoluteFromEnv("XDG_CONFIG_HOME"); !dir.empty()) return dir;
    return HomeFolder() / ".config";
}

std::filesystem::path DataHome() {
    if (auto dir = AbsoluteFromEnv("XDG_DATA_HOME"); !dir.empty()) return dir;
    return HomeFolder() / ".local" / "share";
}

std::filesystem::path DocumentsFolder() {
    if (auto dir = DocumentsFromUserDirs(); !dir.empty()) return dir;
    return HomeFolder() / "Documents";
}

std::filesystem::path ProgramFile() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The error_code overload turns an unreadable link into an empty path instead of an exception.
    return ec ? std::filesystem::path() : path;
}

}  // namespace orlith
