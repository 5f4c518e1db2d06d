/*
 * Reads import files line by line through one growing buffer. OpenFile checks the file and takes
 * its handle, and Close resets all the shared state so a reader can be opened again. ReadLine
 * scans Buffer from Start for LF and calls Fill for another 64 KiB chunk when it finds none. Start
 * marks the first byte not yet handed out, and Fill discards everything before it, so the buffer
 * holds only the pending line plus one chunk. LoadListFile uses the reader to collect a whole list
 * file with CR LF line ends.
 */
#include "exchange/ImportFile.h"

#include <cerrno>
#include <string_view>
#include <utility>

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

// Close comes first, so a failed open leaves the reader closed rather than still on its previous
// file. Only the regular-only mode asks for the size and uses the non-waiting open.
bool TImportFileReader::OpenFile(const std::string& path, bool regularOnly, std::size_t maxBytes,
                                 int& errorNumber) {
    Close();
    TFileHandle file;
    const bool opened =
        regularOnly ? file.OpenForReadingWithoutWaiting(path) : file.OpenForReading(path);
    TFileKind kind = TFileKind::Other;
    std::uint64_t size = 0;
    // Handle errors come first, then a folder (EISDIR in both modes), then the regular-only kind
    // and size checks. For example, a 2 MiB file with maxBytes of 1 MiB gives EFBIG.
    if (!opened || !file.Kind(kind) || (regularOnly && !file.Size(size))) {
        errorNumber = file.Error();
    } else if (kind == TFileKind::Folder) {
        errorNumber = EISDIR;
    } else if (regularOnly && kind != TFileKind::Regular) {
        errorNumber = EINVAL;
    } else if (regularOnly && size > maxBytes) {
        errorNumber = EFBIG;
    } else {
        File = std::move(file);
        return true;
    }
    return false;
}

void TImportFileReader::Close() {
    File.Close();
    Buffer.clear();
    Start = 0;
    AtEnd = false;
    AtFileStart = true;
}

// Drops the bytes before Start and reads one chunk after what is kept. A failed read shrinks the
// buffer back to what it held, and a read of zero bytes sets AtEnd.
bool TImportFileReader::Fill(int& errorNumber) {
    Buffer.erase(0, Start);
    Start = 0;
    const std::size_t kept = Buffer.size();
    Buffer.resize(kept + kChunkBytes);
    std::size_t got = 0;
    if (!File.Read(Buffer.data() + kept, kChunkBytes, got)) {
        errorNumber = File.Error();
        Buffer.resize(kept);
        return false;
    }
    Buffer.resize(kept + got);
    AtEnd = got == 0;
    return true;
}

TImportFileReader::TRead TImportFileReader::ReadLine(std::string& line, int& errorNumber) {
    if (!File.IsOpen()) return TRead::End;
    std::size_t searched = Start;
    bool tooLong = false;
    for (;;) {
        const std::size_t lf = Buffer.find('\n', searched);
        std::size_t end = lf;
        if (lf == std::string::npos) {
            // The CR of a CR LF may be read before its LF.
            if (Buffer.size() - Start > MaxLineBytes) {
                tooLong = true;
                Start = Buffer.size();  // dropped, so that the buffer stays bounded
                AtFileStart = false;
            }
            if (!AtEnd) {
                // searched is kept relative to Start across Fill, which moves the kept bytes to
                // offset 0. For example, with 100 bytes and Start 40, searched becomes 60 and the
                // search resumes there instead of rescanning.
                searched = Buffer.size() - Start;
                if (!Fill(errorNumber)) return TRead::Failed;
                searched += Start;
                continue;
            }
            if (tooLong) {
                // What came in after the drop is still that line's.
                Start = Buffer.size();
                return TRead::TooLong;
            }
            // At end of file with nothing pending the result is End, which is why a final LF adds
            // no empty line.
            if (Start == Buffer.size()) return TRead::End;
            // A last line without LF runs to the end of the buffer.
            end = Buffer.size();
        }
        std::string_view text(Buffer.data() + Start, end - Start);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        // AtFileStart is cleared after the first line, and also when a too-long first line is
        // dropped, so only the very first line can lose a BOM.
        if (AtFileStart && text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        AtFileStart = false;
        Start = lf == std::string::npos ? Buffer.size() : lf + 1;
        // An LF found after a drop ends the too-long line: Start is already past it and line is
        // returned empty.
        if (tooLong || text.size() > MaxLineBytes) {
            line.clear();
            return TRead::TooLong;
        }
        line.assign(text);
        return TRead::Line;
    }
}

// Each line is appended with CR LF. A failed read or a too-long line empties content and returns
// false.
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
            case TImportFileReader::TRead::TooLong:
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
