#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

#include "exchange/ExportColumns.h"
#include "exchange/ExportFile.h"
#include "exchange/ExportHtmlReport.h"
#include "exchange/ExportTabDelimited.h"
#include "exchange/ExportUrls.h"

namespace orlith {
namespace {

struct TUrlCase {
    const char* Label;
    bool Anonymous;
    const char* User;
    const char* Password;
    const char* AnonymousEmail;
    const char* Host;
    const char* Path;
    const char* Expected;
    std::uint8_t Protocol = prFtp;
};

// The exact text matters: a reserved character left bare sends a client to the wrong
// server, directory or file. The password stays out of every URL: clipboard managers and
// saved lists keep what they are given.
TEST(ExportUrls, EncodesUserAndPathWhereNeededAndLeavesThePasswordOut) {
    const TUrlCase cases[] = {
        {"plain", false, "me", "secret", "", "ftp.example.org", "pub/a.txt",
         "ftp://me@ftp.example.org:21/srv/pub/a.txt"},
        {"port from host", false, "me", "pw", "", "ftp.example.org:2121", "a",
         "ftp://me@ftp.example.org:2121/srv/a"},
        {"delimiters in password", false, "me", "p@ss:w/rd%?#", "", "h", "a",
         "ftp://me@h:21/srv/a"},
        {"colon in user", false, "dom:me", "pw", "", "h", "a", "ftp://dom%3Ame@h:21/srv/a"},
        {"blanks and UTF-8", false, "j\xC3\xB6rg", "two words", "", "h", "caf\xC3\xA9 menu.txt",
         "ftp://j%C3%B6rg@h:21/srv/caf%C3%A9%20menu.txt"},
        {"sub-delims stay", false, "a+b", "x=y&z!", "", "h", "(1),$'*.txt",
         "ftp://a+b@h:21/srv/(1),$'*.txt"},
        {"path delimiters", false, "me", "pw", "", "h", "dir/x;type=a %?#[]@:.txt",
         "ftp://me@h:21/srv/dir/x%3Btype=a%20%25%3F%23%5B%5D@:.txt"},
        {"anonymous with e-mail", true, "ignored", "ignored", "me@home.example", "h", "a",
         "ftp://anonymous@h:21/srv/a"},
        {"anonymous without e-mail", true, "ignored", "ignored", "", "h", "a",
         "ftp://anonymous@h:21/srv/a"},
        {"sftp", false, "me", "pw", "", "h", "a", "sftp://me@h:22/srv/a", prSftp},
        {"sftp with its port", false, "me", "pw", "", "h:2222", "a", "sftp://me@h:2222/srv/a",
         prSftp},
    };
    for (const TUrlCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TDb db;
        db.Anonymous = c.Anonymous;
        db.FTPUsername = c.User;
        db.FTPPassword = c.Password;
        db.FTPHost = c.Host;
        db.Protocol = c.Protocol;
        EXPECT_EQ(FtpUrlLine(FtpUrlStart(db), "/srv/", c.Path), c.Expected);
    }
}

// Browsers guess a page's encoding from its first bytes; names and paths are UTF-8.
TEST(ExportHtml, DeclaresUtf8BeforeAnyText) {
    EXPECT_TRUE(HtmlReportHead("caf\xC3\xA9", "h", {})
                    .starts_with("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"
                                 "<html><head><meta http-equiv=\"Content-Type\" "
                                 "content=\"text/html; charset=UTF-8\"><title>"));
}

// The footer links to the home page the build names, escaped; a build without one names the
// program without a link.
TEST(ExportHtml, TheFooterLinksToTheBuildsHomePage) {
    const TFormatSettings fs;
    const struct {
        std::string WebSite;
        std::string Expected;
    } cases[] = {
        {"https://example.org/a?b=1&c=\"2\"",
         " by <a class=footer href=\"https://example.org/a?b=1&amp;c=&quot;2&quot;\">Orlith</a>"
         "</div>"},
        {"", " by Orlith</div>"},
    };
    for (const auto& c : cases) {
        const std::string footer = HtmlReportFooter(fs, 0, {.WebSite = c.WebSite});
        EXPECT_NE(footer.find(c.Expected), std::string::npos) << footer;
    }
    EXPECT_EQ(TExportReportInfo{}.WebSite, ProgramHomePage());
}

TEST(ExportHtml, EscapesMarkupCharactersOnly) {
    EXPECT_EQ(HtmlEscape("a&b<c>d\"e'f \xC3\xA9"), "a&amp;b&lt;c&gt;d&quot;e'f \xC3\xA9");
}

// The reading the export's documentation gives: "\\" is a backslash, "\xHH" its byte,
// any other backslash itself.
std::string ReadExportName(std::string_view text) {
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool hex = text.substr(i, 2) == "\\x" && i + 3 < text.size() &&
                         std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
                         std::isxdigit(static_cast<unsigned char>(text[i + 3]));
        if (hex) {
            name += static_cast<char>(std::stoi(std::string(text.substr(i + 2, 2)), nullptr, 16));
            i += 3;
        } else {
            name += text[i];
            if (text.substr(i, 2) == "\\\\") ++i;
        }
    }
    return name;
}

// A name can forge no column or row and move no cursor in the tab-delimited export nor in
// the HTML report; the escape reads back to the exact name; a name without control
// characters is written as it always was.
TEST(ExportColumns, NamesWriteTheirControlCharactersEscaped) {
    const struct {
        std::string Name;
        std::string Written;
    } cases[] = {
        {"tab\there", "tab\\x09here"},
        {"forged\nAdded\tFile\t/payroll.xls", "forged\\x0aAdded\\x09File\\x09/payroll.xls"},
        {"cr\r", "cr\\x0d"},
        {"\x1b[2J\x07", "\\x1b[2J\\x07"},
        {"raw\x9b"
         "2J",
         "raw\\x9b2J"},
        {"utf8\xc2\x9b", "utf8\\xc2\\x9b"},
        {"del\x7f", "del\\x7f"},
        {"back\\\x1b", "back\\\\\\x1b"},
        {"back\\x41", "back\\\\x41"},
        {"two\\\\", "two\\\\\\"},
        // Byte-identical: no control character.
        {"C:\\dir\\file", "C:\\dir\\file"},
        {"caf\xc3\xa9 \xe2\x9b\x84 \xff", "caf\xc3\xa9 \xe2\x9b\x84 \xff"},
    };
    TExportColumns filename;
    filename.Visible.fill(false);
    filename.Visible[ecFilename] = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Written);
        TEventTexts texts;
        texts.Path = c.Name;
        std::string line;
        AppendTabDelimitedLine(line, filename, &texts, "");
        EXPECT_EQ(line, c.Written);
        EXPECT_EQ(ReadExportName(line), c.Name);
        std::string row;
        AppendHtmlReportRow(row, filename, &texts, "");
        EXPECT_NE(row.find(HtmlEscape(c.Written)), std::string::npos) << row;
    }
}

TEST(ExportColumns, ParsesCommandLineColumnLists) {
    // The named columns in the order named, then the others hidden in the grid's order.
    const auto only = [](std::initializer_list<TEventColumn> visible) {
        TExportColumns columns;
        columns.Visible.fill(false);
        std::size_t at = 0;
        for (const TEventColumn c : visible) {
            columns.Visible[c] = true;
            columns.Order[at++] = c;
        }
        for (std::size_t c = 0; c < kEventColumnCount; ++c)
            if (!columns.Visible[c]) columns.Order[at++] = static_cast<TEventColumn>(c);
        return columns;
    };
    const struct {
        const char* List;
        std::optional<TExportColumns> Expected;
    } cases[] = {
        {"timestamp,status,item,filename,filesize,filedate", TExportColumns{}},
        {"filesize", only({ecFilesize})},
        {"Filename, TimeStamp", only({ecFilename, ecTimeStamp})},
        {"filedate,item,status", only({ecFiledate, ecItem, ecStatus})},
        {"status,status", only({ecStatus})},
        {"", std::nullopt},
        {"status,", std::nullopt},
        {"size", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.List);
        EXPECT_EQ(ParseExportColumnList(c.List), c.Expected);
    }
}

TEST(ExportFile, ChoosesTheFormByTheExtensionInAnyCase) {
    const struct {
        const char* Path;
        TExportFormat Expected;
    } cases[] = {
        {"/tmp/report.html", TExportFormat::Html},
        {"/tmp/report.HTML", TExportFormat::Html},
        {"report.Htm", TExportFormat::Html},
        {"/tmp/report.txt", TExportFormat::TabDelimited},
        {"/tmp/report.html.txt", TExportFormat::TabDelimited},
        {"/tmp/report", TExportFormat::TabDelimited},
        {"/tmp/x.html/report", TExportFormat::TabDelimited},
        {"/tmp/report.xhtml", TExportFormat::TabDelimited},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(SaveFormatFor(c.Path), c.Expected);
    }
}

// The save dialog's type completes a name without an extension; a name with one keeps
// it, and the extension then decides the form.
TEST(ExportFile, TheChosenTypeCompletesANameWithoutAnExtension) {
    const struct {
        TSaveFileType Type;
        const char* Chosen;
        const char* Saved;
        TExportFormat Format;
    } cases[] = {
        {TSaveFileType::Text, "/d/report", "/d/report.txt", TExportFormat::TabDelimited},
        {TSaveFileType::WebPage, "/d/report", "/d/report.html", TExportFormat::Html},
        {TSaveFileType::AnyFile, "/d/report", "/d/report.txt", TExportFormat::TabDelimited},
        {TSaveFileType::WebPage, "/d.x/report", "/d.x/report.html", TExportFormat::Html},
        {TSaveFileType::Text, "/d/report.HTM", "/d/report.HTM", TExportFormat::Html},
        {TSaveFileType::WebPage, "/d/report.txt", "/d/report.txt", TExportFormat::TabDelimited},
        {TSaveFileType::AnyFile, "/d/report.log", "/d/report.log", TExportFormat::TabDelimited},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Chosen);
        const std::string saved = CompleteSaveName(c.Chosen, c.Type);
        EXPECT_EQ(saved, c.Saved);
        EXPECT_EQ(SaveFormatFor(saved), c.Format);
    }
}

TEST(ExportFile, ProposesTheConnectionAndTheDay) {
    const TDateTime day = EncodeDateTime({2026, 12, 17, 15, 30});
    EXPECT_EQ(ProposedSaveName("Releases", day), "Releases 2026-12-17.txt");
    // A name is one component, whatever the connection is called.
    EXPECT_EQ(ProposedSaveName("a/b", day), "a-b 2026-12-17.txt");
}

}  // namespace
}  // namespace orlith
