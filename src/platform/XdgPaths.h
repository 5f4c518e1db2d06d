#pragma once

#include <filesystem>

namespace orlith {

// Per-user folders as the XDG base-directory rules name them.
std::filesystem::path ConfigHome();  // $XDG_CONFIG_HOME, default ~/.config
std::filesystem::path DataHome();    // $XDG_DATA_HOME, default ~/.local/share
std::filesystem::path
DocumentsFolder();  // XDG_DOCUMENTS_DIR of user-dirs.dirs, default ~/Documents
std::filesystem::path HomeFolder();
// The running program file.
std::filesystem::path ProgramFile();

}  // namespace orlith
