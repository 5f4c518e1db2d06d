/*
 * Builds a connection's snapshot paths by joining the signatures folder, the ID and ".sign" or
 * ".~sg" as they are, with no separator added.
 */
#include "store/ConnectionFiles.h"

#include <filesystem>

namespace orlith {

std::string SignatureFilePath(const TDataFolders& folders, const std::string& id) {
    return folders.SignaturesFolder + id + ".sign";
}

std::string PendingSignatureFilePath(const TDataFolders& folders, const std::string& id) {
    return folders.SignaturesFolder + id + ".~sg";
}

void DeleteSignatureFile(const TDataFolders& folders, const std::string& id) {
    // An empty ID would name a bare ".sign" and ".~sg", so nothing is removed.
    if (id.empty()) return;
    std::error_code ec;
    // Errors land in ec, so a missing file is ignored. The pending file is tried either way.
    std::filesystem::remove(SignatureFilePath(folders, id), ec);
    std::filesystem::remove(PendingSignatureFilePath(folders, id), ec);
}

}  // namespace orlith
