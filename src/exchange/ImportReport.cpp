#include "exchange/ImportReport.h"

#include "platform/DurableFile.h"
#include "platform/SystemError.h"

namespace orlith {

std::string ImportErrorFilePath(const std::filesystem::path& temporaryFolder) {
    std::string folder = temporaryFolder.string();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + kImportErrorFileName;
}

std::string ImportErrorFileContent(const std::vector<std::string>& entries, std::size_t unlisted) {
    std::string content;
    for (const std::string& entry : entries) {
        for (std::size_t i = 0; i < entry.size(); ++i) {
            content += entry[i];
            if (entry[i] == '\r' && (i + 1 == entry.size() || entry[i + 1] != '\n'))
                content += '\n';
        }
        content += "\r\n";
    }
    if (unlisted > 0) content += std::to_string(unlisted) + " more lines were rejected.\r\n";
    return content;
}

bool WriteImportErrorFile(const std::string& path, const std::vector<std::string>& entries,
                          std::size_t unlisted, int& errorNumber) {
    TWriteStage stage = TWriteStage::None;
    return WriteFileAtomically(path, ImportErrorFileContent(entries, unlisted), TBesideFile::Unique,
                               stage, errorNumber);
}

TImportMessage ImportSummary(std::int32_t imported, bool cancelled, bool rejected,
                             const std::string& errorFile, int errorNumber) {
    const std::string count =
        std::to_string(imported) +
        (imported == 1 ? " connection has been imported." : " connections have been imported.");
    if (!rejected) {
        return {cancelled ? "Import cancelled" : "Import successful",
                (cancelled ? "Import cancelled.\r" : "Import successful.\r") + count,
                mkInformation};
    }
    const std::string caption = cancelled ? "Import cancelled" : "Import unsuccessful";
    const std::string text = "Errors occurred during the import.\r" + count + "\r\r";
    if (errorNumber == 0)
        return {caption, text + "For more information please see file " + errorFile, mkWarning};
    return {caption,
            text + "Can't create file " + errorFile + "\rReason: " + SystemErrorText(errorNumber),
            mkError};
}

}  // namespace orlith
