#include "scan/SignatureFile.h"

#include <cerrno>
#include <filesystem>

#include "core/Crypt32.h"
#include "platform/DurableFile.h"
#include "platform/SystemError.h"
#include "platform/WholeFile.h"
#include "scan/ListingParser.h"
#include "store/ConnectionFiles.h"

namespace orlith {

void TSignatureFile::ShowFailure(const char* caption, const char* what, const std::string& path,
                                 int errorNumber) {
    Dialog.ShowMessageDialog(
        caption, std::string(what) + "\r" + path + "\rReason: " + SystemErrorText(errorNumber),
        mkError);
}

bool TSignatureFile::WriteSignature(const std::string& id, const std::string& text) {
    if (id.empty()) return false;
    return WriteScrambled(SignatureFilePath(Folders, id), text, TBesideFile::Fixed);
}

std::optional<TPendingSnapshot> TSignatureFile::WritePendingSignature(const std::string& id,
                                                                      const std::string& text) {
    if (id.empty()) return std::nullopt;
    const std::string pending = PendingSignatureFilePath(Folders, id);
    // A unique beside file: a link planted at the pending name is replaced, not followed.
    if (!WriteScrambled(pending, text, TBesideFile::Unique)) return std::nullopt;
    return TPendingSnapshot{pending, SignatureFilePath(Folders, id), Folders.SignaturesFolder};
}

bool TSignatureFile::WriteScrambled(const std::string& path, const std::string& text,
                                    TBesideFile beside) {
    const std::string scrambled = Scramble(text, ScramblingKey);
    if (!ForceFolderQuietly(Folders.SignaturesFolder)) return false;
    TWriteStage stage = TWriteStage::None;
    int errorNumber = 0;
    if (WriteFileAtomically(path, scrambled, beside, stage, errorNumber)) return true;
    if (stage == TWriteStage::Create) {
        ShowFailure("Error: File creation failed", "Cannot create file", path, errorNumber);
    } else {
        ShowFailure("Error: File write failed", "Cannot write to file", path, errorNumber);
    }
    return false;
}

TSignatureFile::TRead TSignatureFile::ReadSignatureFile(const std::string& id, std::string& text) {
    text.clear();
    std::error_code ec;
    if (id.empty() || !std::filesystem::is_directory(Folders.SignaturesFolder, ec))
        return TRead::Missing;
    const std::string path = SignatureFilePath(Folders, id);
    // A dangling link is something there too.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found)
        return TRead::Missing;
    std::string bytes;
    bool openFailed = false;
    int errorNumber = 0;
    if (!ReadWholeFile(path, kMaxSignatureFileBytes, bytes, openFailed, errorNumber)) {
        if (errorNumber == EFBIG) return TRead::TooLarge;
        if (openFailed) {
            ShowFailure("Error: File open failed", "Cannot open file", path, errorNumber);
        } else {
            ShowFailure("Error: File read failed", "Cannot read from file", path, errorNumber);
        }
        return TRead::Failed;
    }
    text = Unscramble(bytes, ScramblingKey);
    return TRead::Read;
}

}  // namespace orlith
