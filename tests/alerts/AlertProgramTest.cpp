/*
 * Tests the splitting of a command line by the Windows rules and the quoting that must undo it.
 * SplitCommandLine is checked case by case, QuoteCommandLineArgument and AlertProgramParameters on
 * exact strings, and the pair together on a round trip over awkward status texts.
 */
#include <gtest/gtest.h>

#include "alerts/AlertProgram.h"

namespace orlith {
namespace {

using TArgs = std::vector<std::string>;

TEST(CommandLine, SplitsByTheWindowsRules) {
    struct Case {
        std::string Text;
        TArgs Args;
    };
    // Backslashes are literal unless a quote follows them. Before a quote, 2n backslashes give n
    // backslashes and the quote delimits; 2n+1 give n backslashes and a literal quote. For
    // example, a\\\\"b c" turns four backslashes into two and opens a quoted part, giving a\\b c.
    const Case cases[] = {
        {R"("a b c" d e)", {"a b c", "d", "e"}},
        {R"("ab\"c" "\\" d)", {R"(ab"c)", R"(\)", "d"}},
        {R"(a\\\b d"e f"g h)", {R"(a\\\b)", "de fg", "h"}},
        {R"(a\\\"b c d)", {R"(a\"b)", "c", "d"}},
        {R"(a\\\\"b c" d e)", {R"(a\\b c)", "d", "e"}},
        // Two quotes inside a quoted part: one literal quote, and the part goes on.
        {R"(a"b"" c d)", {R"(ab" c d)"}},
        {R"("""")", {R"(")"}},
        {"", {}},
        {" \t  ", {}},
        {R"("")", {""}},
        {R"(a "" b)", {"a", "", "b"}},
        {"\ta\t\tb ", {"a", "b"}},
        {R"(trailing\)", {R"(trailing\)"}},
        {R"("open to the end)", {"open to the end"}},
        {"line\r\nbreak", {"line\r\nbreak"}},  // only blanks and tabs separate
    };
    for (const auto& c : cases) EXPECT_EQ(SplitCommandLine(c.Text), c.Args) << c.Text;
}

TEST(CommandLine, QuotingEscapesQuotesAndTheBackslashesBeforeThem) {
    EXPECT_EQ(QuoteCommandLineArgument("OK."), R"("OK.")");
    EXPECT_EQ(QuoteCommandLineArgument(R"(a\b)"), R"("a\b")");
    EXPECT_EQ(QuoteCommandLineArgument(R"(say "hi")"), R"("say \"hi\"")");
    EXPECT_EQ(QuoteCommandLineArgument(R"(a\"b)"), R"("a\\\"b")");
    EXPECT_EQ(QuoteCommandLineArgument(R"(dir\\)"), R"("dir\\\\")");
    EXPECT_EQ(AlertProgramParameters({2, 0, 1}, 0, "OK."),
              R"(/Added=2 /Modified=0 /Deleted=1 /ErrorCode="0" /ErrorText="OK.")");
}

// Whatever the server's reply held, the program gets the status text back as one argument.
TEST(CommandLine, EveryStatusTextComesBackAsOneArgument) {
    const std::string texts[] = {
        "",
        " ",
        "\t",
        "OK.",
        "No response from the FTP server.",
        R"(550 "/pub" is not a directory)",
        R"(")",
        R"("")",
        R"(\)",
        R"(\\)",
        R"(ends with a backslash\)",
        R"(C:\Temp\)",
        R"(\")",
        R"(\\")",
        R"(a\\\"b\\\\"c)",
        R"(a""b)",
        "  leading and trailing blanks  ",
        "tab\tinside",
        "line\r\nbreak",
        "Zurück: Verzeichnis \xc3\xa4 nicht gefunden",
    };
    for (const std::string& text : texts) {
        const TCheckCounts counts{12, 0, 3};
        // Quoting one text and splitting it again must give back exactly that text as the only
        // argument.
        EXPECT_EQ(SplitCommandLine(QuoteCommandLineArgument(text)), TArgs{text}) << text;
        // The whole parameter string must split into the three counts, the code and the text,
        // whatever the text holds.
        EXPECT_EQ(
            SplitCommandLine(AlertProgramParameters(counts, 4, text)),
            (TArgs{"/Added=12", "/Modified=0", "/Deleted=3", "/ErrorCode=4", "/ErrorText=" + text}))
            << text;
    }
}

}  // namespace
}  // namespace orlith
