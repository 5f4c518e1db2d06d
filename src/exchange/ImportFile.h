#pragma once

#include <cstddef>
#include <string>

#include "platform/FileHandle.h"

namespace orlith {

// Reads the connection configuration file, or a list file it names, one line at a time.
// A line ends at LF; a CR just before it (CR LF) or at the very end of the file goes with
// it. A final line break adds no empty line. A UTF-8 byte order mark at the start is
// dropped, so an editor that writes one does not change the first connection's name.
class TImportFileReader {
public:
    // TooLong: a line longer than the reader's limit, read up to its end and dropped.
    enum class TRead { Line, End, Failed, TooLong };

    explicit TImportFileReader(std::size_t maxLineBytes = kUnboundedLine)
        : MaxLineBytes(maxLineBytes) {}
    ~TImportFileReader();
    TImportFileReader(const TImportFileReader&) = delete;
    TImportFileReader& operator=(const TImportFileReader&) = delete;

    // False with errorNumber when the file cannot be opened or is a folder.
    bool Open(const std::string& path, int& errorNumber);
    // Also refuses anything but a regular file (a FIFO would block) and a file larger
    // than maxBytes.
    bool OpenRegular(const std::string& path, std::size_t maxBytes, int& errorNumber);
    TRead ReadLine(std::string& line, int& errorNumber);
    void Close();

private:
    bool OpenFile(const std::string& path, bool regularOnly, std::size_t maxBytes,
                  int& errorNumber);
    bool Fill(int& errorNumber);

    static constexpr std::size_t kUnboundedLine = static_cast<std::size_t>(-1);

    std::size_t MaxLineBytes;
    TFileHandle File;
    std::string Buffer;
    std::size_t Start = 0;
    bool AtEnd = false;
    bool AtFileStart = true;
};

// The longest line of a configuration file: twice what the longest fields can add up to.
// A file of one endless line (/dev/zero, a binary file) must not fill the memory.
inline constexpr std::size_t kImportLineMaxBytes = 64 * 1024;

// The largest list file taken in: the settings panel's memos hold at most 65 535
// characters, and naming a big file by mistake must not fill the settings store.
inline constexpr std::size_t kListFileMaxBytes = 1 << 20;

// A list file's lines, each followed by CR LF. False when it cannot be read, is not a
// regular file or is larger than kListFileMaxBytes; content is then empty.
bool LoadListFile(const std::string& path, std::string& content);

}  // namespace orlith
