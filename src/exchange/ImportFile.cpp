#include "exchange/ImportFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace orlith {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

TImportFileReader::~TImportFileReader() {
    Close();
}

bool TImportFileReader::Open(const std::string& path, int& errorNumber) {
    return OpenFile(path, false, 0, errorNumber);
}

bool TImportFileReader::OpenRegular(const std::string& path, std::size_t maxBytes,
                                    int& errorNumber) {
    return OpenFile(path, true, maxBytes, errorNumber);
}

bool TImportFileReader::OpenFile(const std::string& path, bool regularOnly, std::size_t maxBytes,
                                 int& errorNumber) {
    Close();
    const int flags = O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0);
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) {
        errorNumber = errno;
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        errorNumber = errno;
    } else if (S_ISDIR(info.st_mode)) {
        errorNumber = EISDIR;
    } else if (regularOnly && !S_ISREG(info.st_mode)) {
        errorNumber = EINVAL;
    } else if (regularOnly && static_cast<std::size_t>(info.st_size) > maxBytes) {
        errorNumber = EFBIG;
    } else {
        Fd = fd;
        return true;
    }
    ::close(fd);
    return false;
}

void TImportFileReader::Close() {
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
    Buffer.clear();
    Start = 0;
    AtEnd = false;
    AtFileStart = true;
}

bool TImportFileReader::Fill(int& errorNumber) {
    Buffer.erase(0, Start);
    Start = 0;
    const std::size_t kept = Buffer.size();
    Buffer.resize(kept + kChunkBytes);
    for (;;) {
        const ssize_t got = ::read(Fd, Buffer.data() + kept, kChunkBytes);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            errorNumber = errno;
            Buffer.resize(kept);
            return false;
        }
        Buffer.resize(kept + static_cast<std::size_t>(got));
        AtEnd = got == 0;
        return true;
    }
}

TImportFileReader::TRead TImportFileReader::ReadLine(std::string& line, int& errorNumber) {
    if (Fd < 0) return TRead::End;
    std::size_t searched = Start;
    for (;;) {
        const std::size_t lf = Buffer.find('\n', searched);
        std::size_t end = lf;
        if (lf == std::string::npos) {
            if (!AtEnd) {
                searched = Buffer.size() - Start;
                if (!Fill(errorNumber)) return TRead::Failed;
                searched += Start;
                continue;
            }
            if (Start == Buffer.size()) return TRead::End;
            end = Buffer.size();
        }
        std::string_view text(Buffer.data() + Start, end - Start);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if (AtFileStart && text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        AtFileStart = false;
        line.assign(text);
        Start = lf == std::string::npos ? Buffer.size() : lf + 1;
        return TRead::Line;
    }
}

bool LoadListFile(const std::string& path, std::string& content) {
    content.clear();
    TImportFileReader reader;
    int errorNumber = 0;
    if (!reader.OpenRegular(path, kListFileMaxBytes, errorNumber)) return false;
    std::string line;
    for (;;) {
        switch (reader.ReadLine(line, errorNumber)) {
            case TImportFileReader::TRead::End:
                return true;
            case TImportFileReader::TRead::Failed:
                content.clear();
                return false;
            case TImportFileReader::TRead::Line:
                content += line;
                content += "\r\n";
                // CR LF may double a file of empty LF lines; more means it grew meanwhile.
                if (content.size() > 2 * kListFileMaxBytes) {
                    content.clear();
                    return false;
                }
                break;
        }
    }
}

}  // namespace orlith
