#include "platform/Autostart.h"

#include <string>

#include "platform/DurableFile.h"
#include "platform/XdgPaths.h"

namespace orlith {
namespace {

// Exec= quoting of the desktop entry format: the path in double quotes, with ", `, $ and
// \ escaped by a backslash, and each backslash doubled once more for the string level.
std::string QuotedExec(const std::string& path) {
    std::string quoted = "\"";
    for (const char c : path) {
        if (c == '"' || c == '`' || c == '$') quoted += "\\\\";
        if (c == '\\') quoted += "\\\\\\";
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

std::filesystem::path AutostartEntryFile() {
    return ConfigHome() / "autostart" / "orlith.desktop";
}

bool WriteAutostartEntry(const std::filesystem::path& programFile) {
    const auto file = AutostartEntryFile();
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::string entry =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Orlith\n"
        "Comment=Watches FTP directories for changes\n"
        "Exec=" +
        QuotedExec(programFile.string()) +
        "\n"
        "Icon=orlith\n"
        "Terminal=false\n"
        "X-GNOME-Autostart-enabled=true\n";
    TWriteStage stage = TWriteStage::None;
    int errorNumber = 0;
    return WriteFileAtomically(file.string(), entry, TBesideFile::Fixed, stage, errorNumber);
}

void RemoveAutostartEntry() {
    std::error_code ec;
    std::filesystem::remove(AutostartEntryFile(), ec);
}

}  // namespace orlith
