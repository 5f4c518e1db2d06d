/*
 * Builds what ends an import: the error file's path and content, its write, and the closing
 * message. ImportErrorFileContent turns the error list's entries into CR LF lines, and
 * WriteImportErrorFile hands that text to WriteFileAtomically. ImportSummary picks caption, text
 * and message kind from the imported count, whether the import was cancelled, whether lines were
 * rejected, and the write's errorNumber.
 */
#include "exchange/ImportReport.h"

#include "core/Translation.h"
#include "platform/DurableFile.h"
#include "platform/SystemError.h"

namespace orlith {

std::string ImportErrorFilePath(const std::filesystem::path& temporaryFolder) {
    std::string folder = temporaryFolder.string();
    // A slash is added only when missing, so "/tmp" and "/tmp/" give the same path. An empty
    // folder leaves the bare file name.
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
    // The count line appears only when some rejected lines were not listed.
    if (unlisted > 0)
        content += ComposeMessage(
                       QT_TRANSLATE_NOOP("orlith::TMessageDialog", "%1 more lines were rejected."),
                       {std::to_string(unlisted)}) +
                   "\r\n";
    return content;
}

bool WriteImportErrorFile(const std::string& path, const std::vector<std::string>& entries,
                          std::size_t unlisted, int& errorNumber) {
    // WriteFileAtomically fills stage, but it is not passed on; only errorNumber reaches the
    // caller.
    TWriteStage stage = TWriteStage::None;
    return WriteFileAtomically(path, ImportErrorFileContent(entries, unlisted), TBesideFile::Unique,
                               stage, errorNumber);
}

TImportMessage ImportSummary(std::int32_t imported, bool cancelled, bool rejected,
                             const std::string& errorFile, int errorNumber) {
    const std::string count = ComposeMessage(
        imported == 1
            ? QT_TRANSLATE_NOOP("orlith::TMessageDialog", "%1 connection has been imported.")
            : QT_TRANSLATE_NOOP("orlith::TMessageDialog", "%1 connections have been imported."),
        {std::to_string(imported)});
    const char* cancelledCaption = QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Import cancelled");
    // Without rejections the kind is information, whether or not the import was cancelled.
    if (!rejected) {
        return {cancelled ? cancelledCaption
                          : QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Import successful"),
                ComposeMessage(
                    cancelled ? QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Import cancelled.")
                              : QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Import successful.")) +
                    "\r" + count,
                mkInformation};
    }
    // A cancelled import with rejections still has the "Import cancelled" caption.
    const std::string caption =
        cancelled ? cancelledCaption
                  : QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Import unsuccessful");
    const std::string text = ComposeMessage(QT_TRANSLATE_NOOP(
                                 "orlith::TMessageDialog", "Errors occurred during the import.")) +
                             "\r" + count + "\r\r";
    // A written file gives a warning pointing to it. A failed write gives an error with the
    // system's reason.
    if (errorNumber == 0)
        return {caption,
                text + ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                                        "For more information please see file %1"),
                                      {errorFile}),
                mkWarning};
    return {caption,
            text + ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                                    "Can't create file %1\rReason: %2"),
                                  {errorFile, SystemErrorText(errorNumber)}),
            mkError};
}

}  // namespace orlith
