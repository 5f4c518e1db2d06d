#pragma once

#include <string>

#include "core/MessageDialog.h"
#include "store/DataFolders.h"

namespace orlith {

// A connection's last snapshot, scrambled, in SignaturesFolder + ID + ".sign".
class TSignatureFile {
public:
    TSignatureFile(const TDataFolders& folders, const std::string& scramblingKey,
                   TMessageDialog& dialog)
        : Folders(folders), ScramblingKey(scramblingKey), Dialog(dialog) {}

    // Replaces the file atomically: a crash never leaves a cut file that would read as
    // an empty snapshot. False when it could not be written (the old file stays).
    bool WriteSignature(const std::string& id, const std::string& text);
    // True when a file was found and read; text is empty when it does not verify.
    bool ReadSignature(const std::string& id, std::string& text);

private:
    void ShowFailure(const char* caption, const char* what, const std::string& path,
                     int errorNumber);

    const TDataFolders& Folders;
    const std::string& ScramblingKey;
    TMessageDialog& Dialog;
};

}  // namespace orlith
