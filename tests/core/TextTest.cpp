/*
 * Checks text helpers. SplitHostPort cuts a host text at a colon after its first character, trims
 * both sides and reads the port. CollapseReplyText folds a server reply into one line, Trim strips
 * both ends, and IsValidUtf8 accepts only well-formed UTF-8.
 */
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
    // On failure the host is still written and the port takes the default, 21 unless another is
    // given. A second colon, trailing letters, an empty port or one past the int32 range fail,
    // while 0 and 99999 pass unchecked.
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
        // The sentinels show that both outputs are written in every case, failing ones included.
        std::string host = "unset";
        std::int32_t port = -1;
        EXPECT_EQ(SplitHostPort(c.Text, host, port), c.Ok) << c.Text;
        EXPECT_EQ(host, c.Host) << c.Text;
        EXPECT_EQ(port, c.Port) << c.Text;
    }
}

// SFTP's port stands where the host names none, or none that reads.
TEST(SplitHostPort, GivesTheProtocolsDefaultPort) {
    const std::pair<const char*, std::int32_t> cases[] = {
        {"host", 22}, {"host:21", 21}, {"host:2222", 2222}, {"host:ssh", 22}};
    for (const auto& [text, expected] : cases) {
        std::string host;
        std::int32_t port = -1;
        // The fourth argument replaces 21 as the default, so "host:ssh" fails and leaves 22.
        SplitHostPort(text, host, port, 22);
        EXPECT_EQ(host, "host") << text;
        EXPECT_EQ(port, expected) << text;
    }
}

TEST(CollapseReplyText, MakesOneLineOfAReply) {
    // Leading blanks and breaks are dropped, and each later run of line breaks and blanks becomes
    // one blank. A trailing break therefore leaves one blank, and a reply of only blanks and
    // breaks becomes empty.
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
    // Tab, CR and LF count as control characters and are stripped with the blanks; the inner blank
    // stays.
    EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim(""), "");
}

TEST(IsValidUtf8, TakesWellFormedSequencesOnly) {
    // Besides cut-off sequences and stray continuation bytes, overlong forms, surrogates and
    // values past U+10FFFF are refused; a 0xFF byte can start no sequence.
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain", true},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", true},  // two, three, four bytes
        {"\xF4\x8F\xBF\xBF", true},                           // U+10FFFF, the last
        {"caf\xE9", false},                                   // Latin-1
        {"\x80", false},                                      // continuation without a lead
        {"\xC3", false},                                      // cut off at the end
        {"\xE2\x82x", false},                                 // cut off inside
        {"\xC0\xAF", false},                                  // overlong "/"
        {"\xE0\x80\xAF", false},                              // overlong, three bytes
        {"\xED\xA0\x80", false},                              // surrogate
        {"\xF4\x90\x80\x80", false},                          // past U+10FFFF
        {"\xFF", false},
    };
    for (const auto& [text, valid] : cases) EXPECT_EQ(IsValidUtf8(text), valid) << text;
}

}  // namespace
}  // namespace orlith
