/*
 * Builds the lines of the HTML report. These are one head line that opens the document and the
 * rows' table, one header row, one row per record, and one footer line that closes what the head
 * opened. Every text from the connection, the records or the report info passes through
 * AppendEscaped before it enters markup. Column headers and the unreadable-cell text are appended
 * as they are.
 */
#include "exchange/ExportHtmlReport.h"

namespace orlith {
namespace {

// Opens the document and its title; the connection text follows it directly.
constexpr std::string_view kHeadStart =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><html><head>"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\"><title>"
    "Orlith report for connection ";
constexpr std::string_view kStyle =
    "<style type=\"text/css\"><!--"
    ".extradark {background-color:#015E92}"
    ".dark {background-color:#EAF7FD}"
    ".light {background-color:#F5FBFE}"
    ".extralight {background-color:#F5FBFE}"
    ".white {background-color:#FFFFFF}"
    "body,td,div,a{font-size:12px;font-family:arial,verdana,helvetica,sans-serif;"
    "color:#002B42 }"
    ".header{font-size:13px;font-family:arial,verdana,helvetica,sans-serif;color:#002B42;"
    "font-weight:bold}"
    ".footer {font-size:11px;font-family:arial,verdana,helvetica,sans-serif;color:#002B42;"
    "font-weight:normal}"
    "a.footer {font-size:11px;font-family:arial,verdana,helvetica,sans-serif;color:#002B42;"
    "font-weight:normal}"
    "a.footer:link {font-size:11px;font-family:arial,verdana,helvetica,sans-serif;"
    "color:#002B42;font-weight:normal}"
    "a.footer:hover {font-size:11px;font-family:arial,verdana,helvetica,sans-serif;"
    "color:#002B42;font-weight:normal}"
    "a.footer:active {font-size:11px;font-family:arial,verdana,helvetica,sans-serif;"
    "color:#002B42;font-weight:normal}"
    "a.footer:visited {font-size:11px;font-family:arial,verdana,helvetica,sans-serif;"
    "color:#002B42;font-weight:normal}"
    "img {border-color:#B1D8F4;}//--></style>";
// Opens the outer frame and the header box. HtmlReportHead puts the connection text after it, and
// kHeadEnd then closes the box and opens the table that every row goes into.
constexpr std::string_view kBodyStart =
    "</head><body class=extralight><center><table class=extradark border=0 cellpadding=15 "
    "cellspacing=1 width=760>"
    "<tr><td class=white><table class=extradark border=0 cellpadding=3 cellspacing=1 "
    "width=\"100%\">"
    "<tr><td class=dark><p class=header>Orlith report for connection ";
constexpr std::string_view kHeadEnd =
    "</p></td></tr></table><table border=0 cellpadding=0 cellspacing=0><tr><td height=15>"
    "</td></tr></table>"
    "<table class=extradark border=0 cellpadding=3 cellspacing=1 width=\"100%\">";

// A header row is kHeaderRowStart, then the headers joined by kHeaderSeparator, then
// kHeaderRowEnd; body rows are built the same way from the cell pieces below.
constexpr std::string_view kHeaderRowStart = "<tr><td class=dark align=center><b>";
constexpr std::string_view kHeaderSeparator = "</b></td><td class=dark align=center><b>";
constexpr std::string_view kHeaderRowEnd = "</b></td></tr>";

// A row's start tag also opens its first cell, so its alignment must match that cell's column.
constexpr std::string_view kRowStartLeft = "<tr><td class=light align=left>";
constexpr std::string_view kRowStartRight = "<tr><td class=light align=right>";
constexpr std::string_view kCellLeft = "</td><td class=light align=left>";
constexpr std::string_view kCellRight = "</td><td class=light align=right>";
constexpr std::string_view kRowEnd = "</td></tr>";

// Closes the rows' table before the footer text; the footer line closes everything else.
constexpr std::string_view kFooterStart =
    "</table><table border=0 cellpadding=0 cellspacing=0><tr><td height=10></td></tr></table>"
    "<div class=footer>Report generated on ";

// Escapes byte by byte, so UTF-8 sequences pass unchanged. The single quote is kept, since every
// attribute written here uses double quotes.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
    std::string out;
    // Escaping can only lengthen the text, so text.size() is a lower bound for the result.
    out.reserve(text.size());
    AppendEscaped(out, text);
    return out;
}

std::string HtmlReportHead(std::string_view name, std::string_view host,
                           const TExportReportInfo& info) {
    // Escaped once and used three times, as "name (host)": in the title, in the description meta
    // tag and in the visible header.
    const std::string connection = HtmlEscape(name) + " (" + HtmlEscape(host) + ")";
    std::string line(kHeadStart);
    line += connection;
    line += "</title><meta name=\"DESCRIPTION\" content=\"Orlith report for connection ";
    line += connection;
    line += "\"><meta name=\"GENERATOR\" content=\"Orlith v. ";
    // The version sits inside a double-quoted attribute, so a '"' in it becomes &quot; and cannot
    // end the attribute.
    AppendEscaped(line, info.ProgramVersion);
    line += "\">";
    line += kStyle;
    line += kBodyStart;
    line += connection;
    line += kHeadEnd;
    return line;
}

std::string HtmlReportHeaderRow(const TExportColumns& columns) {
    std::string line(kHeaderRowStart);
    bool first = true;
    // Columns come in Order with hidden ones skipped, the same walk AppendHtmlReportRow makes, so
    // the header cells line up with the row cells.
    for (const TEventColumn c : columns.Order) {
        if (!columns.Visible[c]) continue;
        if (!first) line += kHeaderSeparator;
        first = false;
        line += ExportColumnHeader(c);
    }
    line += kHeaderRowEnd;
    return line;
}

void AppendHtmlReportRow(std::string& out, const TExportColumns& columns, const TEventTexts* texts,
                         std::string_view directory) {
    // The first cell's alignment is known only once it is reached, so the cells are
    // built first.
    std::string cells;
    // One buffer is reused for each cell's raw text before that text is escaped into cells.
    std::string text;
    bool startsRight = false;
    for (const TEventColumn c : columns.Order) {
        if (!columns.Visible[c]) continue;
        const TEventColumn column = c;
        if (!cells.empty()) {
            // A separator opens each cell once cells is non-empty, and it carries the alignment of
            // the cell it opens: file sizes right, everything else left.
            cells += column == ecFilesize ? kCellRight : kCellLeft;
        } else if (column == ecFilesize) {
            startsRight = true;
        }
        if (texts == nullptr) {
            // For an unreadable record every visible cell gets this same text, unescaped.
            cells += kUnreadableCellText;
        } else {
            text.clear();
            AppendExportColumnText(text, column, *texts, directory);
            AppendEscaped(cells, text);
        }
    }
    // With no visible column the row is only a left-aligned start tag and kRowEnd.
    out += startsRight ? kRowStartRight : kRowStartLeft;
    out += cells;
    out += kRowEnd;
}

std::string HtmlReportFooter(const TFormatSettings& fs, TDateTime generatedAt,
                             const TExportReportInfo& info) {
    std::string line(kFooterStart);
    // Date and time come from the user's format settings, so they are escaped like any other text.
    AppendEscaped(line, FormatShortDate(fs, generatedAt) + " " + FormatLongTime(fs, generatedAt));
    // With no web site, the footer names the program without a link.
    if (info.WebSite.empty()) {
        line += " by Orlith";
    } else {
        line += " by <a class=footer href=\"";
        AppendEscaped(line, info.WebSite);
        line += "\">Orlith</a>";
    }
    line += "</div></td></tr></table></center></body></html>";
    return line;
}

}  // namespace orlith
