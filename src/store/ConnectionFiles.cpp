#include "store/ConnectionFiles.h"

#include <filesystem>
#include <vector>

namespace orlith {

std::string SignatureFilePath(const TDataFolders& folders, const std::string& id) {
    return folders.SignaturesFolder + id + ".sign";
}

void DeleteSignatureFile(const TDataFolders& folders, const std::string& id) {
    if (id.empty()) return;
    std::error_code ec;
    std::filesystem::remove(SignatureFilePath(folders, id), ec);
}

void DeleteEventFiles(const TDataFolders& folders, const std::string& id) {
    if (id.empty()) return;
    const std::string prefix = id + "~";
    std::vector<std::filesystem::path> doomed;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folders.EventsFolder, ec)) {
        const std::string name = entry.path().filename().string();
        const std::string extension = entry.path().extension().string();
        if (name.rfind(prefix, 0) == 0 && (extension == ".evn" || extension == ".idx"))
            doomed.push_back(entry.path());
    }
    for (const auto& path : doomed) std::filesystem::remove(path, ec);
}

}  // namespace orlith
