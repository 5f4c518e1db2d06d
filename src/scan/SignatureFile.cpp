#include "scan/SignatureFile.h"

#include <filesystem>

#include "core/Crypt32.h"
#include "platform/DurableFile.h"
#include "platform/SystemError.h"
#include "platform/WholeFile.h"
#include "store/ConnectionFiles.h"

namespace orlith {

void TSignatureFile::ShowFailure(const char* caption, const char* what, const std::string& path,
                                 int errorNumber) {
    Dialog.ShowMessageDialog(
        caption, std::string(what) + "\r" + path + "\rReason: " + SystemErrorText(errorNumber),
        mkError);
}

bool TSignatureFile::WriteSignature(const std::string& id, const std::string& text) {
    const std::string scrambled = Scramble(text, ScramblingKey);
    if (!ForceFolderQuietly(Folders.SignaturesFolder) || id.empty()) return false;
    const std::string path = SignatureFilePath(Folders, id);
    TWriteStage stage = TWriteStage::None;
    int errorNumber = 0;
    if (WriteFileAtomically(path, scrambled, TBesideFile::Fixed, stage, errorNumber)) return true;
    if (stage == TWriteStage::Create) {
        ShowFailure("Error: File creation failed", "Cannot create file", path, errorNumber);
    } else {
        ShowFailure("Error: File write failed", "Cannot write to file", path, errorNumber);
    }
    return false;
}

bool TSignatureFile::ReadSignature(const std::string& id, std::string& text) {
    text.clear();
    std::error_code ec;
    if (id.empty() || !std::filesystem::is_directory(Folders.SignaturesFolder, ec)) return false;
    const std::string path = SignatureFilePath(Folders, id);
    if (!std::filesystem::exists(path, ec)) return false;
    std::string bytes;
    bool openFailed = false;
    int errorNumber = 0;
    if (!ReadWholeFile(path, bytes, openFailed, errorNumber)) {
        if (openFailed) {
            ShowFailure("Error: File open failed", "Cannot open file", path, errorNumber);
        } else {
            ShowFailure("Error: File read failed", "Cannot read from file", path, errorNumber);
        }
        return false;
    }
    text = Unscramble(bytes, ScramblingKey);
    return true;
}

}  // namespace orlith
