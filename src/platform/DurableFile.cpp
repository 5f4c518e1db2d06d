/*
 * Writes a file by filling a temporary beside it, flushing it to disk, renaming it over the
 * target, then syncing the folder so the rename itself is durable. The string_view form wraps the
 * bytes in a content callback and shares the one path.
 */
#include "platform/DurableFile.h"

#include <filesystem>

#include "platform/FileEntries.h"
#include "platform/FileHandle.h"
#include "platform/WholeFile.h"

namespace orlith {
namespace {

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent; the folder sync then targets the current folder.
    return folder.empty() ? "." : folder;
}

bool CreateBeside(const std::string& path, TBesideFile beside, TFileHandle& file,
                  std::string& name) {
    if (beside == TBesideFile::Fixed) {
        name = path + ".new";
        return file.Create(name, TFileAccess::OwnerOnly);
    }
    const std::filesystem::path target(path);
    // For "/d/a.txt" this yields "/d/.a.txt.XXXXXX", whose X's CreateUnique replaces.
    name = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    return file.CreateUnique(name);
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, TBesideFile beside,
                         TWriteStage& stage, int& errorNumber) {
    const auto writeBytes = [bytes](TFileHandle& file) { return file.Write(bytes); };
    return WriteFileAtomically(path, writeBytes, beside, stage, errorNumber);
}

bool WriteFileAtomically(const std::string& path, const TWriteContent& writeContent,
                         TBesideFile beside, TWriteStage& stage, int& errorNumber) {
    TFileHandle file;
    std::string temporary;
    if (!CreateBeside(path, beside, file, temporary)) {
        stage = TWriteStage::Create;
        errorNumber = file.Error();
        return false;
    }
    // A failed write and a failed rename both report the Write stage and remove the temporary, so
    // no beside file is left.
    if (!WriteWholeFile(file, writeContent, TFlush::ToDisk, errorNumber) ||
        !RenameFile(temporary, path, errorNumber)) {
        stage = TWriteStage::Write;
        RemoveFile(temporary);
        return false;
    }
    stage = TWriteStage::None;
    SyncFolder(FolderOf(path));
    return true;
}

}  // namespace orlith
