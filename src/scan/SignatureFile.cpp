/*
 * Writes and reads a connection's snapshot file in scrambled form. A write streams the lines
 * through one TScrambleStream in blocks into a file that WriteFileAtomically puts in place, either
 * at the fixed signature path or at the pending path, which is handed back together with the final
 * path and folder for a later commit. A read loads the whole file under a byte bound and
 * unscrambles it in place. Failures to create, write, open or read show a dialog built from a
 * translated caption, the path and the system error text. A missing or too-large file returns
 * without any message.
 */
#include "scan/SignatureFile.h"

#include <cerrno>
#include <filesystem>

#include "core/Crypt32.h"
#include "core/Translation.h"
#include "platform/DurableFile.h"
#include "platform/SystemError.h"
#include "platform/WholeFile.h"
#include "scan/ListingParser.h"
#include "store/ConnectionFiles.h"

namespace orlith {
namespace {

// Scrambled a block at a time: a snapshot of a million lines is never held a second time.
bool WriteScrambledLines(TFileHandle& file, const TTextLines& lines, std::string_view key) {
    // Lines gather until the block reaches 1 MiB. The reserve adds kMaxSnapshotPathBytes of
    // headroom for the line that takes it past that bound.
    constexpr std::size_t kBlockBytes = 1 << 20;
    TScrambleStream stream(key);
    std::string block;
    block.reserve(kBlockBytes + kMaxSnapshotPathBytes);
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        block.append(lines[i]).append("\r\n");
        // Every block written here holds at least kBlockBytes. With 100-byte lines (CR LF
        // included), the 10486th line brings the block to 1048600 bytes and flushes it.
        if (block.size() < kBlockBytes) continue;
        stream.ScrambleInPlace(block.data(), block.size());
        if (!file.Write(block)) return false;
        block.clear();
    }
    // The rest of the lines, possibly none, is scrambled and passed to Finish. There is always one
    // last write, even when there are no lines or the lines filled the blocks exactly.
    stream.ScrambleInPlace(block.data(), block.size());
    stream.Finish(block);
    return file.Write(block);
}

}  // namespace

void TSignatureFile::ShowFailure(const char* caption, const char* what, const std::string& path,
                                 int errorNumber) {
    Dialog.ShowMessageDialog(caption, ComposeMessage(what, {path, SystemErrorText(errorNumber)}),
                             mkError);
}

bool TSignatureFile::WriteSignature(const std::string& id, const TTextLines& lines) {
    // An empty ID would name a bare ".sign" in the folder, so it is refused without a message.
    if (id.empty()) return false;
    return WriteScrambled(SignatureFilePath(Folders, id), lines, TBesideFile::Fixed);
}

std::optional<TPendingSnapshot> TSignatureFile::WritePendingSignature(const std::string& id,
                                                                      const TTextLines& lines) {
    if (id.empty()) return std::nullopt;
    const std::string pending = PendingSignatureFilePath(Folders, id);
    // A unique beside file: a link planted at the pending name is replaced, not followed.
    if (!WriteScrambled(pending, lines, TBesideFile::Unique)) return std::nullopt;
    // Nothing here moves the pending file into place. The caller gets both paths and the folder to
    // do that.
    return TPendingSnapshot{pending, SignatureFilePath(Folders, id), Folders.SignaturesFolder};
}

bool TSignatureFile::WriteScrambled(const std::string& path, const TTextLines& lines,
                                    TBesideFile beside) {
    // If the folder cannot be made, false comes back with no dialog shown.
    if (!ForceFolderQuietly(Folders.SignaturesFolder)) return false;
    const auto writeLines = [&lines, this](TFileHandle& file) {
        return WriteScrambledLines(file, lines, ScramblingKey);
    };
    // WriteFileAtomically sets stage and errorNumber on failure. Create picks the creation
    // message; any other stage picks the write message.
    TWriteStage stage = TWriteStage::None;
    int errorNumber = 0;
    if (WriteFileAtomically(path, writeLines, beside, stage, errorNumber)) return true;
    if (stage == TWriteStage::Create) {
        ShowFailure(
            QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Error: File creation failed"),
            QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Cannot create file\r%1\rReason: %2"), path,
            errorNumber);
    } else {
        ShowFailure(
            QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Error: File write failed"),
            QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Cannot write to file\r%1\rReason: %2"),
            path, errorNumber);
    }
    return false;
}

TSignatureFile::TRead TSignatureFile::ReadSignatureFile(const std::string& id, std::string& text) {
    // Cleared first so that every early return leaves text empty.
    text.clear();
    std::error_code ec;
    // Without the signatures folder there is no snapshot; no path is built.
    if (id.empty() || !std::filesystem::is_directory(Folders.SignaturesFolder, ec))
        return TRead::Missing;
    const std::string path = SignatureFilePath(Folders, id);
    // A dangling link is something there too.
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::not_found)
        return TRead::Missing;
    bool openFailed = false;
    int errorNumber = 0;
    if (!ReadWholeFile(path, kMaxSignatureFileBytes, text, openFailed, errorNumber)) {
        // An over-bound file gives EFBIG and returns TooLarge with no dialog, so the caller can
        // report it as its own outcome.
        if (errorNumber == EFBIG) return TRead::TooLarge;
        if (openFailed) {
            ShowFailure(
                QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Error: File open failed"),
                QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Cannot open file\r%1\rReason: %2"),
                path, errorNumber);
        } else {
            ShowFailure(QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Error: File read failed"),
                        QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                          "Cannot read from file\r%1\rReason: %2"),
                        path, errorNumber);
        }
        return TRead::Failed;
    }
    // Unscrambled with the same key WriteScrambledLines scrambled it with.
    UnscrambleInPlace(text, ScramblingKey);
    return TRead::Read;
}

}  // namespace orlith
