#include "exchange/ExportFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>

#include "platform/SystemError.h"

namespace orlith {
namespace {

// The extension as the name shows it: from the last "." of the last component on.
std::string LowerCaseExtension(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    std::string extension(dot == std::string_view::npos ? std::string_view() : name.substr(dot));
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// errno of the failure, 0 on success.
int WriteWholeFile(const std::string& path, std::string_view text) {
    // An exported report is the user's document: the usual permissions, as umask says.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    int error = 0;
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = written == 0 ? ENOSPC : errno;
            break;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

TExportFormat SaveFormatFor(std::string_view path) {
    const std::string extension = LowerCaseExtension(path);
    return extension == ".html" || extension == ".htm" ? TExportFormat::Html
                                                       : TExportFormat::TabDelimited;
}

bool ConfirmReplaceFile(const std::string& path, TMessageDialog& dialog) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    return dialog.ShowMessageDialog("Overwrite Confirmation Required",
                                    path + " already exists.\rDo you want to replace it?",
                                    mkConfirm) == mrYes;
}

bool WriteExportFile(const std::string& path, std::string_view text, TMessageDialog& dialog) {
    const int error = WriteWholeFile(path, text);
    if (error == 0) return true;
    dialog.ShowMessageDialog("Error: File creation failed",
                             "Cannot create file\r" + path + "\rReason: " + SystemErrorText(error),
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
    if (result.Outcome == TExportOutcome::Aborted ||
        result.Outcome == TExportOutcome::AlreadyRunning)
        return result.Outcome;
    if (!WriteExportFile(path, result.Text, dialog)) return TExportOutcome::FileFailed;
    return result.Outcome;
}

}  // namespace orlith
