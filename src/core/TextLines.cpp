#include "core/TextLines.h"

#include <algorithm>

namespace orlith {

// Some systems put a file whose name ends in CR into every folder, so one CR LF does not
// make a listing CR LF; a name holding an LF is just as rare in a CR LF listing.
TTextLines TTextLines::Split(std::string text) {
    std::size_t crlf = 0, lf = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ++(at > 0 && text[at - 1] == '\r' ? crlf : lf);
    return SplitAt(std::move(text), crlf > lf ? "\r\n" : "\n");
}

TTextLines TTextLines::SplitAt(std::string text, std::string_view end) {
    TTextLines lines;
    // Every line end holds its last byte: a growing list of a million lines would copy
    // itself at every doubling.
    if (!end.empty()) lines.Spans.reserve(std::ranges::count(text, end.back()) + 1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t stop = text.find(end, start);
        if (stop == std::string::npos) stop = text.size();
        lines.Spans.push_back(
            {static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(stop - start)});
        start = stop + end.size();
    }
    lines.Text = std::move(text);
    return lines;
}

void TTextLines::Reserve(std::size_t bytes, std::size_t lines) {
    Text.reserve(bytes);
    Spans.reserve(lines);
}

bool TTextLines::Append(std::string_view line) {
    return AppendParts(line);
}

void TTextLines::Clear() {
    std::string().swap(Text);
    std::vector<TSpan>().swap(Spans);
}

void TTextLines::SortOrdinal() {
    const char* base = Text.data();
    std::sort(Spans.begin(), Spans.end(), [base](const TSpan& a, const TSpan& b) {
        return std::string_view(base + a.Offset, a.Length) <
               std::string_view(base + b.Offset, b.Length);
    });
}

}  // namespace orlith
