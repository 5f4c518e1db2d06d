#include <gtest/gtest.h>

#include <string>

#include "platform/MemoryPages.h"

namespace orlith {
namespace {

std::string Pattern(std::size_t length) {
    std::string text(length, '\0');
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i * 7 % 26);
    return text;
}

TEST(MemoryPages, GrownTextKeepsEveryByte) {
    // Empty, inside the first page, across a page, and across the copy's pieces.
    for (const std::size_t length : {0, 1, 4'097, (1 << 20) + 3, (3 << 20) + 5}) {
        std::string text = Pattern(length);
        GrowHeldOnce(text, 2 * length + 10);
        EXPECT_GE(text.capacity(), 2 * length + 10) << length;
        EXPECT_TRUE(text == Pattern(length)) << length;
        text += "end";
        EXPECT_TRUE(text.ends_with("end")) << length;
    }
}

TEST(MemoryPages, OnlyWholePagesInsideTheRangeAreGivenBack) {
    std::string text = Pattern(std::size_t{64} << 10);
    char* const begin = text.data() + 100;
    char* const end = text.data() + text.size() - 100;
    ReleasePages(begin, end);
    // The bytes before the first whole page and after the last keep their values.
    EXPECT_EQ(text.substr(0, 100), Pattern(100));
    EXPECT_EQ(text.substr(text.size() - 100), Pattern(text.size()).substr(text.size() - 100));
    EXPECT_NE(text.find(std::string(4096, '\0')), std::string::npos);
}

}  // namespace
}  // namespace orlith
