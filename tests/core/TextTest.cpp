#include <gtest/gtest.h>

#include "core/Text.h"

namespace orlith {
namespace {

TEST(SplitHostPort, SplitsTrimsAndRefusesBadPorts) {
    struct Case {
        std::string Text;
        bool Ok;
        std::string Host;
        std::int32_t Port;
    };
    const Case cases[] = {
        {"ftp.example.org", true, "ftp.example.org", 21},
        {" spaced ", true, " spaced ", 21},  // no colon: taken whole, untrimmed
        {":2121", true, ":2121", 21},        // colon first: a bare host
        {" host : 2121 ", true, "host", 2121},
        {"host:0", true, "host", 0},  // no range check
        {"host:99999", true, "host", 99999},
        {"host:", false, "host", 21},
        {"host:  ", false, "host", 21},
        {"host:21x", false, "host", 21},
        {"host:ftp", false, "host", 21},
        {"host:1:2", false, "host", 21},
        {"host:99999999999", false, "host", 21},
    };
    for (const auto& c : cases) {
        std::string host = "unset";
        std::int32_t port = -1;
        EXPECT_EQ(SplitHostPort(c.Text, host, port), c.Ok) << c.Text;
        EXPECT_EQ(host, c.Host) << c.Text;
        EXPECT_EQ(port, c.Port) << c.Text;
    }
}

TEST(CollapseReplyText, MakesOneLineOfAReply) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"OK.", "OK."},
        {"  \r\n Login incorrect.", "Login incorrect."},
        {"Line one\r\nLine two", "Line one Line two"},
        {"a \r\n\r\n  b", "a b"},
        {"ends here\r\n", "ends here "},
        {"tab\tstays", "tab\tstays"},
        {"\r\n \r\n", ""},
    };
    for (const auto& [text, collapsed] : cases)
        EXPECT_EQ(CollapseReplyText(text), collapsed) << text;
}

TEST(Trim, DropsBlanksAndControlCharactersAtBothEnds) {
    EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
}

}  // namespace
}  // namespace orlith
