/*
 * Works out where the program keeps its files and creates folders on demand. ResolveDataFolders
 * only builds path strings from the Shell Folders key, while ForceFolder and ForceFolderQuietly
 * share CreateFolder and differ only in whether a failure is shown in a dialog.
 */
#include "store/DataFolders.h"

#include <filesystem>
#include <system_error>

#include "core/Translation.h"
#include "platform/SystemError.h"
#include "store/RegistryKeys.h"

namespace orlith {
namespace {

// An empty folder stays empty, so a missing "AppData" value leaves DataFolder as "Orlith/",
// relative to the current directory.
std::string WithTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// The check after creation turns a path that still is not a directory into not_a_directory, so
// true always means a folder is there.
bool CreateFolder(const std::string& path, std::error_code& ec) {
    if (std::filesystem::is_directory(path, ec)) return true;
    std::filesystem::create_directories(path, ec);
    if (!ec && !std::filesystem::is_directory(path, ec))
        ec = std::make_error_code(std::errc::not_a_directory);
    return !ec;
}

}  // namespace

TDataFolders ResolveDataFolders(TRegistry& registry) {
    TDataFolders folders;
    std::string appData;
    if (auto key = registry.OpenKey(kShellFoldersKey, false)) {
        appData = WithTrailingSlash(key->ReadString("AppData").value_or(""));
        folders.PersonalFolder = WithTrailingSlash(key->ReadString("Personal").value_or(""));
    }
    folders.DataFolder = appData + "Orlith/";
    folders.SignaturesFolder = folders.DataFolder + "Signatures/";
    folders.EventsFolder = folders.DataFolder + "Events/";
    return folders;
}

bool ForceFolder(const std::string& path, const std::string& extraMessage, TMessageDialog& dialog) {
    std::error_code ec;
    if (CreateFolder(path, ec)) return true;
    std::string text = ComposeMessage(
        QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Cannot create directory\r%1\rReason: %2"),
        {path, SystemErrorText(ec.value())});
    // The extra message is itself run through ComposeMessage, with no arguments, before it is
    // appended.
    if (!extraMessage.empty()) text += "\r\r" + ComposeMessage(extraMessage.c_str());
    dialog.ShowMessageDialog(
        QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Error: Directory creation failed"), text,
        mkError);
    return false;
}

bool ForceFolderQuietly(const std::string& path) {
    std::error_code ec;
    return CreateFolder(path, ec);
}

}  // namespace orlith
