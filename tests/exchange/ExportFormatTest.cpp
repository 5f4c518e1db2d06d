#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "exchange/ExportColumns.h"
#include "exchange/ExportFile.h"
#include "exchange/ExportHtmlReport.h"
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
    };
    for (const TUrlCase& c : cases) {
        SCOPED_TRACE(c.Label);
        TDb db;
        db.Anonymous = c.Anonymous;
        db.FTPUsername = c.User;
        db.FTPPassword = c.Password;
        db.FTPHost = c.Host;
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

TEST(ExportHtml, EscapesMarkupCharactersOnly) {
    EXPECT_EQ(HtmlEscape("a&b<c>d\"e'f \xC3\xA9"), "a&amp;b&lt;c&gt;d&quot;e'f \xC3\xA9");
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
