/*
 * Turns the control connection's bytes into lines and the lines into FTP replies. TLineSplitter
 * holds the received bytes and hands out one line per LF, and TReplyAssembler gathers lines until
 * a reply is complete. SplitLongLine cuts an overlong text line into pieces. A caller appends
 * bytes, takes lines with NextLine until it answers NeedMore, and feeds each line to Add. Clear
 * must come before the next reply, because Add keeps appending to the reply it holds.
 */
#include "scan/FtpReply.h"

#include <algorithm>
#include <cctype>

namespace orlith {
namespace {

bool StartsWithCode(std::string_view line) {
    return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
           std::isdigit(static_cast<unsigned char>(line[1])) &&
           std::isdigit(static_cast<unsigned char>(line[2]));
}

int CodeOf(std::string_view line) {
    // Valid only after StartsWithCode has passed; "226" gives 2*100 + 2*10 + 6 = 226.
    return (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0');
}

}  // namespace

std::string TFtpReply::Text() const {
    std::string text;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += Lines[i];
    }
    return text;
}

TReplyAssembler::TState TReplyAssembler::Add(std::string_view line) {
    if (!MultiLine) {
        // A first line is three digits followed by nothing, a blank or a dash, so "226Done" is
        // malformed. A bare "226" is a complete reply with one empty text line.
        if (!StartsWithCode(line) || (line.size() > 3 && line[3] != ' ' && line[3] != '-'))
            return TState::Malformed;
        Current.Code = CodeOf(line);
        Current.Lines.emplace_back(line.size() > 4 ? line.substr(4) : std::string_view());
        MultiLine = line.size() > 3 && line[3] == '-';
        return MultiLine ? TState::NeedMore : TState::Complete;
    }
    // Only "ddd " with the opening code ends it; lines in between may look like anything.
    const bool coded = StartsWithCode(line) && CodeOf(line) == Current.Code;
    // The reply ends only on the opening code followed by a blank or by nothing. A "226-more" line
    // with the same code is a text line whose prefix is cut.
    const bool last = coded && (line.size() == 3 || line[3] == ' ');
    const bool prefixed = coded && line.size() > 3 && (line[3] == ' ' || line[3] == '-');
    // A bare closing "226" adds an empty text line. A line without the code, or with the code and
    // some other fourth character, is kept whole.
    Current.Lines.emplace_back(prefixed ? line.substr(4) : (last ? std::string_view() : line));
    if (!last) return TState::NeedMore;
    MultiLine = false;
    return TState::Complete;
}

void TReplyAssembler::Clear() {
    Current = {};
    MultiLine = false;
}

TLineSplitter::TState TLineSplitter::NextLine(std::string& line) {
    const std::size_t end = Buffer.find('\n', Start);
    if (end == std::string::npos)
        return Buffer.size() - Start > MaxLine ? TState::TooLong : TState::NeedMore;
    // The extra byte leaves room for a CR before the LF. With MaxLine 4, "abcd\r\n" is accepted.
    if (end - Start > MaxLine + 1) return TState::TooLong;
    std::size_t length = end - Start;
    if (length > 0 && Buffer[end - 1] == '\r') --length;
    line.assign(Buffer, Start, length);
    Start = end + 1;
    // Drop consumed bytes now and then rather than on every line.
    if (Start > 65536 && Start * 2 > Buffer.size()) {
        Buffer.erase(0, Start);
        Start = 0;
    }
    return TState::Line;
}

std::vector<std::string> SplitLongLine(std::string_view line, std::size_t width) {
    std::vector<std::string> pieces;
    do {
        // The do-while gives an empty line one empty piece, so the line is not lost. Width must be
        // above zero or the loop never ends. For example, 10 bytes at width 4 give pieces of 4, 4
        // and 2.
        pieces.emplace_back(line.substr(0, width));
        line.remove_prefix(std::min(width, line.size()));
    } while (!line.empty());
    return pieces;
}

}  // namespace orlith
