#include "exchange/ImportReport.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

#include "platform/SystemError.h"

namespace orlith {
namespace {

bool WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

std::string ImportErrorFilePath(const std::filesystem::path& temporaryFolder) {
    std::string folder = temporaryFolder.string();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + kImportErrorFileName;
}

std::string ImportErrorFileContent(const std::vector<std::string>& entries) {
    std::string content;
    for (const std::string& entry : entries) {
        for (std::size_t i = 0; i < entry.size(); ++i) {
            content += entry[i];
            if (entry[i] == '\r' && (i + 1 == entry.size() || entry[i + 1] != '\n'))
                content += '\n';
        }
        content += "\r\n";
    }
    return content;
}

bool WriteImportErrorFile(const std::string& path, const std::vector<std::string>& entries,
                          int& errorNumber) {
    const std::filesystem::path target(path);
    // mkstemp creates with O_EXCL and mode 0600: never an existing file, never a link.
    std::string temporary =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        errorNumber = errno;
        return false;
    }
    bool ok = WriteAll(fd, ImportErrorFileContent(entries));
    errorNumber = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        errorNumber = errno;
    }
    // rename replaces the name itself, whatever it is a link to.
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        errorNumber = errno;
    }
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

TImportMessage ImportSummary(std::int32_t imported, bool cancelled, bool rejected,
                             const std::string& errorFile, int errorNumber) {
    const std::string count = std::to_string(imported) + " connection(s) has been imported.";
    if (!rejected) {
        return {cancelled ? "Import cancelled" : "Import successful",
                (cancelled ? "Import cancelled.\r" : "Import successful.\r") + count,
                mkInformation};
    }
    const std::string caption = cancelled ? "Import cancelled" : "Import unsuccessful";
    const std::string text = "An error(s) occurs during import.\r" + count + "\r\r";
    if (errorNumber == 0)
        return {caption, text + "For more information please see file " + errorFile, mkWarning};
    return {caption,
            text + "Can't create file " + errorFile + "\rReason: " + SystemErrorText(errorNumber),
            mkError};
}

}  // namespace orlith
