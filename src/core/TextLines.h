#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace orlith {

// Many lines in one block of text: a listing or a snapshot of a million lines costs one
// allocation and eight bytes of bookkeeping per line.
class TTextLines {
public:
    TTextLines() = default;

    // Takes a listing and cuts it into lines at the line end most of its lines have: at
    // CR LF when it holds more CR LF than bare LF (a bare LF then stays inside its name),
    // else at LF (a CR before an LF then ends a name). A final line break adds no empty
    // line.
    static TTextLines Split(std::string text);
    // Cuts text into lines at lineEnd alone.
    static TTextLines SplitAt(std::string text, std::string_view lineEnd);

    // Offsets are 32 bits: a line that would end beyond this is refused.
    static constexpr std::size_t kMaxTextBytes = std::numeric_limits<std::uint32_t>::max();

    void Reserve(std::size_t bytes, std::size_t lines);
    bool Append(std::string_view line);
    // Appends a line made of parts, without a temporary string. False, and nothing
    // appended, when the text would outgrow kMaxTextBytes.
    template <typename... Parts>
    bool AppendParts(const Parts&... parts) {
        const std::size_t start = Text.size();
        const std::size_t length = (std::string_view(parts).size() + ...);
        if (length > kMaxTextBytes - start) return false;
        (Text.append(parts), ...);
        Spans.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(length)});
        return true;
    }
    void Clear();

    std::size_t Count() const { return Spans.size(); }
    bool Empty() const { return Spans.empty(); }
    std::string_view operator[](std::size_t i) const {
        return {Text.data() + Spans[i].Offset, Spans[i].Length};
    }
    std::size_t TextBytes() const { return Text.size(); }

    // Byte-wise order of the whole line; a line sorts before a longer one it begins.
    void SortOrdinal();

private:
    struct TSpan {
        std::uint32_t Offset;
        std::uint32_t Length;
    };
    std::string Text;
    std::vector<TSpan> Spans;
};

}  // namespace orlith
