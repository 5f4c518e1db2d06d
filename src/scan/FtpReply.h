#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orlith {

// One server reply: its code and its text lines without the code.
struct TFtpReply {
    int Code = 0;
    std::vector<std::string> Lines;

    // The text lines joined with CR LF.
    std::string Text() const;
};

// Builds a reply from the lines of the control connection, single-line or multi-line
// ("123-" ... "123 "), whatever the lines in between look like.
class TReplyAssembler {
public:
    enum class TState { NeedMore, Complete, Malformed };

    TState Add(std::string_view line);
    const TFtpReply& Reply() const { return Current; }
    void Clear();

private:
    TFtpReply Current;
    bool MultiLine = false;
};

// Cuts a byte stream into lines at LF, dropping a CR before it.
class TLineSplitter {
public:
    enum class TState { Line, NeedMore, TooLong };

    // A line longer than maxLine bytes is refused, which bounds what a server can make us hold.
    explicit TLineSplitter(std::size_t maxLine) : MaxLine(maxLine) {}

    void Append(std::string_view bytes) { Buffer.append(bytes); }
    TState NextLine(std::string& line);
    // Whether bytes after the last line taken are held.
    bool Pending() const { return Start < Buffer.size(); }

private:
    std::size_t MaxLine;
    std::string Buffer;
    std::size_t Start = 0;
};

// Pieces of at most width bytes, so one huge reply line becomes several text lines.
std::vector<std::string> SplitLongLine(std::string_view line, std::size_t width);

}  // namespace orlith
