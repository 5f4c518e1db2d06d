/*
 * Writes an export's text to the chosen file and tells the user when the write fails.
 * SaveEventsToFile picks the form from the file name and sets the matching caption. It then runs
 * the export with CR LF line ends and writes the resulting text through WriteExportFile.
 */
#include "exchange/ExportFile.h"

#include "core/Translation.h"
#include "platform/SystemError.h"
#include "platform/WholeFile.h"

namespace orlith {

bool WriteExportFile(const std::string& path, std::string_view text, TMessageDialog& dialog) {
    // An exported report is the user's document: the usual permissions, as umask says.
    int error = 0;
    // On failure, error holds the code whose system text the message shows.
    if (WriteWholeFile(path, text, TFileAccess::Shared, TFlush::None, error)) return true;
    dialog.ShowMessageDialog(
        QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Error: File creation failed"),
        ComposeMessage(
            QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Cannot create file\r%1\rReason: %2"),
            {path, SystemErrorText(error)}),
        mkError);
    return false;
}

TExportOutcome SaveEventsToFile(const TExportEnvironment& env, const TExportRequest& request,
                                const std::string& path, TExportControl& control,
                                TMessageDialog& dialog) {
    const TExportFormat format = SaveFormatFor(path);
    control.Caption =
        format == TExportFormat::Html ? kHtmlReportCaption : kTabDelimitedReportCaption;
    const TExportResult result = RunEventExport(env, request, format, control);
    // Done and SnapshotFailed both go on to the write; SnapshotFailed writes the empty text and is
    // still returned as such.
    if (result.Outcome == TExportOutcome::Aborted ||
        result.Outcome == TExportOutcome::AlreadyRunning)
        return result.Outcome;
    // A failed write replaces the export's outcome with FileFailed.
    if (!WriteExportFile(path, result.Text, dialog)) return TExportOutcome::FileFailed;
    return result.Outcome;
}

}  // namespace orlith
