#include <gtest/gtest.h>

#include "cli/VisibleText.h"

namespace orlith {
namespace {

TEST(VisibleTextTest, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
    const struct {
        std::string_view Text;
        std::string Shown;
    } cases[] = {
        {"plain /pub/file.txt", "plain /pub/file.txt"},
        {"a\tb\r\nc", "a\\tb\\r\\nc"},
        {"\x1b[2J\x1b]0;T\x07", "\\x1b[2J\\x1b]0;T\\x07"},
        {std::string_view("\0\x7f", 2), "\\x00\\x7f"},
        {"C:\\dir", "C:\\\\dir"},
        {"\xc2\x9b"
         "2J",
         "\\u009b2J"},                                     // C1 CSI in UTF-8
        {"caf\xc3\xa9 \xc2\xa0", "caf\xc3\xa9 \xc2\xa0"},  // letters and no-break space stay
        {"\xff\xc2", "\xff\xc2"},  // bytes that are no character pass through
        // C1 CSI as a raw byte, alone and as the stray end of a cut character; inside a
        // whole character the same byte is no control.
        {"\x9b"
         "2J \xe2\x9b\x84 \xe2\x9b",
         "\\x9b2J \xe2\x9b\x84 \xe2\\x9b"},
    };
    for (const auto& c : cases) EXPECT_EQ(VisibleText(c.Text), c.Shown) << c.Shown;
}

TEST(VisibleTextTest, ReadsBackEveryTextAndRefusesStrayBackslashes) {
    // Every byte, and every byte after 0xC2, reads back as it was.
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += {static_cast<char>(byte), '\xc2', static_cast<char>(byte)};
    EXPECT_EQ(TextFromVisible(VisibleText(all)), all);
    for (const std::string_view stray :
         {"a\\", "\\q", "\\x4", "\\x41", "\\xg0", "\\u0041", "\\u00a0", "\\u009"})
        EXPECT_EQ(TextFromVisible(stray), std::nullopt) << stray;
}

}  // namespace
}  // namespace orlith
