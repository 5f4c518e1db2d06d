#pragma once

#include <optional>
#include <string>

#include "core/MessageDialog.h"
#include "core/TextLines.h"
#include "platform/DurableFile.h"
#include "store/DataFolders.h"
#include "store/EventCommit.h"

namespace orlith {

// A connection's last snapshot, scrambled, in SignaturesFolder + ID + ".sign": its lines,
// each ended by CR LF.
class TSignatureFile {
public:
    TSignatureFile(const TDataFolders& folders, const std::string& scramblingKey,
                   TMessageDialog& dialog)
        : Folders(folders), ScramblingKey(scramblingKey), Dialog(dialog) {}

    // Replaces the file atomically: a crash never leaves a cut file that would read as
    // an empty snapshot. False when it could not be written (the old file stays).
    bool WriteSignature(const std::string& id, const TTextLines& lines);
    // Writes the new snapshot beside the old one, for the commit of its events to rename
    // into place; nullopt (with the message shown) when it could not be written.
    std::optional<TPendingSnapshot> WritePendingSignature(const std::string& id,
                                                          const TTextLines& lines);
    enum class TRead { Missing, Read, Failed, TooLarge };
    // Read when a file was found and read, text empty when it does not verify; Failed
    // (with the message shown) when something is there that cannot be read, e.g. a folder,
    // a link or a FIFO; TooLarge when it is larger than any snapshot within the bounds.
    TRead ReadSignatureFile(const std::string& id, std::string& text);
    bool ReadSignature(const std::string& id, std::string& text) {
        return ReadSignatureFile(id, text) == TRead::Read;
    }

private:
    bool WriteScrambled(const std::string& path, const TTextLines& lines, TBesideFile beside);
    void ShowFailure(const char* caption, const char* what, const std::string& path,
                     int errorNumber);

    const TDataFolders& Folders;
    const std::string& ScramblingKey;
    TMessageDialog& Dialog;
};

}  // namespace orlith
