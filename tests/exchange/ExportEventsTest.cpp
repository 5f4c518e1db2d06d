/*
 * Tests the event export against a real day of events: TExportDay writes checks through the event
 * store into a temporary home. RunEventExport or SaveEventsToFile then reads that day back as
 * tab-delimited lines, FTP URLs or an HTML report. The URL and HTML output goes through Python's
 * own parsers via RunPython, so the tests check what a client would find, not only the raw text.
 * Further tests cover damaged and out-of-range records, progress percents, aborts, and the
 * snapshot copies an export reads while checks go on. They also cover the one-export-at-a-time
 * rule, and saving to files with confirmation and error dialogs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/Crypt32.h"
#include "exchange/ExportEvents.h"
#include "exchange/ExportFile.h"
#include "store/EventStore.h"
#include "store/Preferences.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

namespace fs = std::filesystem;
using test::TRecordingDialog;
using test::TTempHome;

// Connection ID every check is stored under; with kDay it names the day's files that PathOf
// builds.
constexpr const char* kId = "00A0B1";
const TDateTime kDay = EncodeDateTime({2007, 3, 15});
// Read only by the export environment's clock, so it is the time the HTML footer reports as
// generated, apart from the store's Clock.
const TDateTime kGeneratedAt = EncodeDateTime({2007, 3, 16, 10, 0, 0});
constexpr const char* kItemDate = "39156.50000000";  // 15 March 2007, 12:00
// AddCheck begins each check at kDay + 0.25, a quarter day after midnight, which is 06:00 and
// therefore this exported time stamp.
constexpr const char* kTime = "2007-03-15 06:00:00";
// The Filedate column as the export writes kItemDate: its .5 is noon, shown to the minute without
// seconds.
constexpr const char* kDate = "2007-03-15 12:00";

// One event to append: Status is the change letter, Item starts with a kind letter (w file, d
// directory, l link) followed by the path, and Size is the size as text.
struct TEvent {
    char Status;
    std::string Item;
    std::string Size;
};

// A name that would be markup if it were not escaped.
const std::string kMarkupName = "pub/b & <i>c</i> \"q\".txt";

// A real day of events in a temporary home, written through the event store as a check
// writes it.
struct TExportDay {
    TTempHome Home;
    // The trailing slash is needed because PathOf appends the file's base name straight to this
    // folder.
    TDataFolders Folders = [this] {
        TDataFolders folders;
        folders.EventsFolder = (Home.DataHome() / "Orlith" / "Events").string() + "/";
        return folders;
    }();
    // The store and every export environment get this same key, so an export can read back what
    // the store wrote.
    std::string Key = [] {
        std::string key;
        for (std::size_t i = 0; i < kScrambleKeyLength; ++i) key += static_cast<char>(i * 37 + 11);
        return key;
    }();
    TBusyFlags Busy;
    TRecordingDialog Dialog;
    TMessagePump Pump;
    TFixedClock GeneratedAt{kGeneratedAt};
    TFormatSettings Format;
    TPreferences Preferences;
    TFixedClock Clock{kDay + 0.5};
    // Members are initialised in declaration order, so Store must stay declared after the folders,
    // key, flags, dialog, pump and clock it is built from.
    TEventStore Store{{Folders, Key, Busy, Dialog, Pump, Clock}};

    // Appends one whole check for kDay. A second call adds another check to the same day's files,
    // as the snapshot test does. ASSERT ends only this function on failure, so callers go on with
    // a partly written day.
    void AddCheck(const std::vector<TEvent>& events) {
        Store.BeginAppend(kId, kDay + 0.25);
        for (const TEvent& e : events)
            ASSERT_EQ(Store.AppendEvent(e.Status, e.Item, e.Size, kItemDate),
                      TAppendResult::Appended);
        ASSERT_TRUE(Store.FinishAppend(true));
        ASSERT_TRUE(Store.CommitAfterCheck());
    }

    // The day's files: .idx holds the index, .evn the event data, and ._id and ._ev are the copies
    // an export reads while it runs.
    std::string PathOf(const std::string& extension) const {
        return Folders.EventsFolder + EventFileBaseName(kId, kDay) + extension;
    }

    // Breaks the check digits of one stored record.
    void Damage(std::uint32_t record) {
        // Each index entry is 4 bytes, so record n's entry starts at byte n * 4; record 1 reads
        // bytes 4 to 7.
        std::ifstream index(PathOf(".idx"), std::ios::binary);
        index.seekg(record * 4);
        unsigned char entry[4] = {};
        index.read(reinterpret_cast<char*>(entry), 4);
        // The entry is a little-endian offset of the record in the .evn file.
        const std::uint32_t offset = entry[0] | entry[1] << 8 | entry[2] << 16 | entry[3] << 24;
        std::fstream data(PathOf(".evn"), std::ios::binary | std::ios::in | std::ios::out);
        data.seekg(offset);
        // XOR with 0x01 flips the lowest bit of the record's first byte, enough to make the store
        // reject the record.
        const char byte = static_cast<char>(data.get() ^ 0x01);
        // get() moved the position one byte on, so the write must seek back to the same offset.
        data.seekp(offset);
        data.put(byte);
    }

    TExportEnvironment Environment() {
        TExportReportInfo report;
        // Shows up in the HTML report's GENERATOR meta as "Orlith v. 0.1".
        report.ProgramVersion = "0.1";
        return {Folders, Key, Format, Busy, Pump, GeneratedAt, report};
    }

    static TDb Connection() {
        TDb db;
        db.ConnectionName = "Mirror";
        db.FTPHost = "ftp.example.org";
        db.FTPUsername = "me";
        db.FTPPassword = "pw";
        // Every exported file name starts with this directory, for example item pub/a.txt becomes
        // /srv/pub/a.txt.
        db.RemoteDirectory = "/srv";
        return db;
    }

    // Default columns show all six in the grid's order, and a default range covers the whole day.
    static TExportRequest Request(TExportColumns columns = {}, TRecordRange range = {}) {
        return {Connection(), kId, kDay, range, columns};
    }

    // Uses a fresh control with no progress callback, for tests that look only at the result.
    TExportResult Run(const TExportRequest& request, TExportFormat format) {
        TExportControl control;
        return RunEventExport(Environment(), request, format, control);
    }
};

// Splits at each CR LF; text after the last CR LF fails the expectation and is dropped. Empty text
// gives no lines.
std::vector<std::string> SplitCrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return lines;
}

// Uses getline, so a trailing separator adds no empty last part: "light\x1fleft\x1f" splits into
// just two parts, while "a\t\tb" still gives three.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) parts.push_back(part);
    return parts;
}

// Runs a Python script of the test on a file and gives its output.
std::string RunPython(const fs::path& folder, const std::string& script, const std::string& input) {
    const fs::path scriptPath = folder / "check.py";
    const fs::path inputPath = folder / "input";
    std::ofstream(scriptPath) << script;
    // Binary mode keeps the CR LF line ends exactly as the export wrote them.
    std::ofstream(inputPath, std::ios::binary) << input;
    // The paths are quoted so that spaces in the temporary home do not split them.
    const std::string command =
        "/usr/bin/python3 '" + scriptPath.string() + "' '" + inputPath.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    // An empty result makes the caller's comparison fail.
    if (pipe == nullptr) return {};
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    // A failed assert in the script ends Python with a non-zero status, which this expectation
    // reports along with the output.
    EXPECT_EQ(::pclose(pipe), 0) << output;
    return output;
}

TEST(ExportTabDelimited, WritesTheVisibleColumnsOfEveryRecord) {
    TExportDay day;
    // One event of each kind. X is not a known status and ? no known kind, so that row shows
    // Unknown with an empty Item cell, and its path keeps only what follows the ?.
    day.AddCheck({{'A', "wpub/a.txt", "120"},
                  {'M', "dpub/docs", "0"},
                  {'D', "lpub/ln -> target", "0"},
                  {'X', "?odd", "7"}});
    // Hides every column, then shows only the ones listed, which stay in the grid's order.
    const auto only = [](std::initializer_list<TEventColumn> visible) {
        TExportColumns columns;
        columns.Visible.fill(false);
        for (const TEventColumn c : visible) columns.Visible[c] = true;
        return columns;
    };
    TExportColumns noTimeNoName;
    noTimeNoName.Visible[ecTimeStamp] = noTimeNoName.Visible[ecFilename] = false;
    TExportColumns noTime;
    noTime.Visible[ecTimeStamp] = false;
    const std::string t = kTime;
    const std::string d = kDate;
    const struct {
        const char* Label;
        TExportColumns Columns;
        std::vector<std::string> Lines;
    } cases[] = {
        {"all",
         {},
         {t + "\tAdded\tFile\t/srv/pub/a.txt\t120\t" + d,
          t + "\tModified\tDirectory\t/srv/pub/docs\t0\t" + d,
          t + "\tDeleted\tLink\t/srv/pub/ln -> target\t0\t" + d,
          t + "\tUnknown\t\t/srv/odd\t7\t" + d}},
        {"time stamp and file name hidden",
         noTimeNoName,
         {"Added\tFile\t120\t" + d, "Modified\tDirectory\t0\t" + d, "Deleted\tLink\t0\t" + d,
          "Unknown\t\t7\t" + d}},
        {"only the time stamp hidden",
         noTime,
         {"Added\tFile\t/srv/pub/a.txt\t120\t" + d, "Modified\tDirectory\t/srv/pub/docs\t0\t" + d,
          "Deleted\tLink\t/srv/pub/ln -> target\t0\t" + d, "Unknown\t\t/srv/odd\t7\t" + d}},
        // No tab goes before a field while the line is still empty.
        {"empty kind first",
         only({ecItem, ecFilesize}),
         {"File\t120", "Directory\t0", "Link\t0", "7"}},
        {"size only", only({ecFilesize}), {"120", "0", "0", "7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        // The same day is exported once for each column choice; exporting leaves the stored day
        // unchanged.
        const TExportResult result = day.Run(day.Request(c.Columns), TExportFormat::TabDelimited);
        EXPECT_EQ(result.Outcome, TExportOutcome::Done);
        EXPECT_EQ(SplitCrLfLines(result.Text), c.Lines);
        // result.Lines counts the rows written, one per record.
        EXPECT_EQ(result.Lines, c.Lines.size());
    }
}

TEST(ExportTabDelimited, UnreadableRecordsGiveNotAvailableInEveryColumn) {
    TExportDay day;
    day.AddCheck({{'A', "wpub/a.txt", "1"}, {'A', "wpub/b.txt", "2"}, {'A', "wpub/c.txt", "3"}});
    // Records are numbered from 0, so the middle event, b.txt, is the damaged one.
    day.Damage(1);
    TExportColumns noName;
    noName.Visible[ecFilename] = false;
    // Records 1 (damaged), 2 and 3 (beyond the day's end).
    const TExportResult result = day.Run(day.Request(noName, {1, 3}), TExportFormat::TabDelimited);
    // Each unreadable row gives n/a in every visible column, five here because the file name is
    // hidden.
    EXPECT_EQ(SplitCrLfLines(result.Text),
              (std::vector<std::string>{"n/a\tn/a\tn/a\tn/a\tn/a",
                                        std::string(kTime) + "\tAdded\tFile\t3\t" + kDate,
                                        "n/a\tn/a\tn/a\tn/a\tn/a"}));

    // The URL list skips unreadable and missing records instead of writing n/a, so only a.txt and
    // c.txt of records 0 to 4 remain.
    const TExportResult urls = day.Run(day.Request({}, {0, 4}), TExportFormat::Urls);
    EXPECT_EQ(SplitCrLfLines(urls.Text),
              (std::vector<std::string>{"ftp://me@ftp.example.org:21/srv/pub/a.txt",
                                        "ftp://me@ftp.example.org:21/srv/pub/c.txt"}));
}

// Checks that the text ends with CR LF, then prints one tab-separated line per URL: scheme,
// unquoted user, password or (none), host, port, unquoted path, query and fragment.
constexpr const char* kUrlParser = R"PY(
import sys, urllib.parse
sys.stdout.reconfigure(encoding='utf-8')
with open(sys.argv[1], encoding='utf-8', newline='') as f:
    text = f.read()
assert text.endswith('\r\n')
for line in text.split('\r\n')[:-1]:
    u = urllib.parse.urlsplit(line)
    password = '(none)' if u.password is None else urllib.parse.unquote(u.password)
    print('\t'.join([u.scheme, urllib.parse.unquote(u.username), password,
                     u.hostname, str(u.port), urllib.parse.unquote(u.path), u.query, u.fragment]))
)PY";

// What a client makes of the URLs: an independent parser must find the right server,
// user and file again, and no password.
TEST(ExportUrls, FileEventsOnlyAndEveryPartComesBackThroughAUrlParser) {
    TExportDay day;
    // A name holding non-ASCII bytes, a semicolon, a blank, #, ? and %, each of which would cut
    // the path short or change it if left bare.
    const std::string odd = "d\xC3\xA9j\xC3\xA0 vu/x;type=a #1?%.txt";
    // Five events of which three are files; the directory and the link get no URL.
    day.AddCheck({{'A', "wpub/a.txt", "1"},
                  {'A', "dpub/dir", "0"},
                  {'M', "w" + odd, "2"},
                  {'D', "lpub/ln -> a.txt", "0"},
                  {'D', "wz.txt", "3"}});
    const struct {
        const char* Label;
        bool Anonymous;
        const char* Password;
        const char* AnonymousEmail;
        const char* Host;
        const char* User;
        const char* Port;
    } cases[] = {
        {"password with delimiters", false, "p@ss:w/rd%#? \xC3\xBC", "", "ftp.example.org:2121",
         "me", "2121"},
        {"anonymous", true, "", "guest@home.example", "ftp.example.org", "anonymous", "21"},
        {"anonymous, no e-mail", true, "", "", "ftp.example.org", "anonymous", "21"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TExportRequest request = day.Request();
        request.Connection.Anonymous = c.Anonymous;
        request.Connection.FTPPassword = c.Password;
        request.Connection.FTPHost = c.Host;
        day.Preferences.FTPAnonymousEmail = c.AnonymousEmail;
        const TExportResult result = day.Run(request, TExportFormat::Urls);
        ASSERT_EQ(result.Lines, 3u);
        // The third column is (none) in every case, so no password reaches a URL.
        const std::string prefix =
            std::string("ftp\t") + c.User + "\t(none)\tftp.example.org\t" + c.Port + "\t/srv/";
        EXPECT_EQ(RunPython(day.Home.Root(), kUrlParser, result.Text),
                  prefix + "pub/a.txt\t\t\n" + prefix + odd + "\t\t\n" + prefix + "z.txt\t\t\n");
    }
}

// Prints what an HTML parser finds: every table row with its cells' class, alignment and
// text (line breaks as \r and \n), the title and meta elements, and end tags that close
// something else.
constexpr const char* kHtmlParser = R"PY(
import sys, html.parser
sys.stdout.reconfigure(encoding='utf-8')
VOID = {'meta', 'br', 'img', 'link', 'hr', 'input'}
class Parser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open, self.rows, self.cells, self.title = [], [], [], None
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag not in VOID: self.open.append(tag)
        if tag == 'tr': self.rows.append([])
        if tag == 'td': self.cells.append([a.get('class') or '', a.get('align') or '', ''])
        if tag == 'title': self.title = ''
        if tag == 'meta': print('META\t%s\t%s' % (a.get('name'), a.get('content')))
    def handle_endtag(self, tag):
        if not self.open or self.open[-1] != tag:
            print('ERROR\t</%s> closes %s' % (tag, self.open[-1:] or 'nothing'))
        else:
            self.open.pop()
        if tag == 'td': self.rows[-1].append(self.cells.pop())
        if tag == 'tr':
            cells = ('\x1f'.join(c).replace('\r', '\\r').replace('\n', '\\n') for c in self.rows.pop())
            print('ROW' + ''.join('\t' + c for c in cells))
        if tag == 'title': print('TITLE\t' + self.title)
    def handle_data(self, data):
        if self.cells: self.cells[-1][2] += data
        elif self.open and self.open[-1] == 'title': self.title += data
p = Parser()
with open(sys.argv[1], encoding='utf-8', newline='') as f:
    p.feed(f.read())
p.close()
print('OPEN\t%d' % len(p.open))
)PY";

// One table cell as the HTML parser reports it: class and align attributes and the text with
// character references decoded.
struct TCell {
    std::string Class;
    std::string Align;
    std::string Text;
};

struct TParsedReport {
    std::string Title;
    std::map<std::string, std::string> Meta;
    std::vector<TCell> Header;
    std::vector<std::vector<TCell>> Rows;
    std::string Frame;  // text of the outer frame's cell, where the footer is
    std::vector<std::string> Errors;
    // The count of tags still open at the end, as text; "0" means every element was closed.
    std::string Open;
};

// Sorts the rows by their first cell: class light for event rows, class dark with centred
// alignment for the header, class white for the frame around the footer; any other row is dropped.
TParsedReport ParseReport(const fs::path& folder, const std::string& html) {
    TParsedReport report;
    for (const std::string& line : Split(RunPython(folder, kHtmlParser, html), '\n')) {
        std::vector<std::string> fields = Split(line, '\t');
        // The output ends with a newline, so the last line is empty and splits into no fields.
        if (fields.empty()) continue;
        if (fields[0] == "TITLE") report.Title = fields.at(1);
        if (fields[0] == "META") report.Meta[fields.at(1)] = fields.at(2);
        if (fields[0] == "ERROR") report.Errors.push_back(fields.at(1));
        if (fields[0] == "OPEN") report.Open = fields.at(1);
        if (fields[0] != "ROW") continue;
        std::vector<TCell> cells;
        for (std::size_t i = 1; i < fields.size(); ++i) {
            const std::vector<std::string> parts = Split(fields[i], '\x1f');
            // An empty cell text leaves no third part, since Split drops the trailing empty piece,
            // so the text defaults to empty.
            cells.push_back({parts.at(0), parts.at(1), parts.size() > 2 ? parts[2] : ""});
        }
        if (cells.empty()) continue;
        if (cells[0].Class == "light") report.Rows.push_back(cells);
        if (cells[0].Class == "dark" && cells[0].Align == "center") report.Header = cells;
        if (cells[0].Class == "white") report.Frame = cells[0].Text;
    }
    return report;
}

std::vector<std::string> Texts(const std::vector<TCell>& cells) {
    std::vector<std::string> texts;
    for (const TCell& c : cells) texts.push_back(c.Text);
    return texts;
}

TEST(ExportHtmlReport, EveryRowAndCellIsFoundAndTextStaysText) {
    TExportDay day;
    // A name, a directory and a connection full of markup characters; the third record, wok, is
    // damaged so that one row must read n/a.
    day.AddCheck({{'A', "w" + kMarkupName, "120"}, {'M', "dpub/<docs>", "0"}, {'A', "wok", "5"}});
    day.Damage(2);
    TExportRequest request = day.Request();
    request.Connection.ConnectionName = "Tom & Jerry's <b>\"best\"</b>";
    request.Connection.FTPHost = "a<b>&\"c\":2121";

    const TExportResult result = day.Run(request, TExportFormat::Html);
    ASSERT_EQ(result.Outcome, TExportOutcome::Done);
    // Each part is counted as one line: head, header row, three event rows and footer make 6.
    EXPECT_EQ(result.Lines, 6u) << "head, header row, three rows, footer";
    const TParsedReport report = ParseReport(day.Home.Root(), result.Text);

    // An end tag that closed something other than the last open element would show here.
    EXPECT_EQ(report.Errors, std::vector<std::string>{});
    EXPECT_EQ(report.Open, "0");
    // The parser decodes character references, so a title equal to the raw name proves the report
    // escaped it and nothing more.
    const std::string title = "Orlith report for connection " + request.Connection.ConnectionName +
                              " (" + request.Connection.FTPHost + ")";
    EXPECT_EQ(report.Title, title);
    EXPECT_EQ(report.Meta.at("DESCRIPTION"), title);
    EXPECT_EQ(report.Meta.at("GENERATOR"), "Orlith v. 0.1");
    EXPECT_EQ(Texts(report.Header), (std::vector<std::string>{"Time Stamp", "Status", "Item",
                                                              "Filename", "Filesize", "Filedate"}));
    ASSERT_EQ(report.Rows.size(), 3u);
    EXPECT_EQ(
        Texts(report.Rows[0]),
        (std::vector<std::string>{kTime, "Added", "File", "/srv/" + kMarkupName, "120", kDate}));
    EXPECT_EQ(Texts(report.Rows[1]), (std::vector<std::string>{kTime, "Modified", "Directory",
                                                               "/srv/pub/<docs>", "0", kDate}));
    // The damaged record fills all six visible cells with n/a.
    EXPECT_EQ(Texts(report.Rows[2]), std::vector<std::string>(6, "n/a"));
    for (const auto& row : report.Rows) {
        EXPECT_EQ(row[0].Align, "left");
        // With all columns visible, index 4 is the Filesize column, the only right-aligned one.
        EXPECT_EQ(row[4].Align, "right");
    }
    // The time comes from the GeneratedAt clock, the day after the events.
    EXPECT_NE(report.Frame.find("Report generated on 2007-03-16 10:00:00 by Orlith"),
              std::string::npos)
        << report.Frame;
}

// The first cell's alignment follows its column, so a row that begins with the size begins
// right-aligned.
TEST(ExportHtmlReport, RowsStartRightAlignedWhenTheSizeComesFirst) {
    TExportDay day;
    day.AddCheck({{'A', "wa", "1"}, {'A', "wb", "22"}});
    const struct {
        const char* Label;
        std::vector<TEventColumn> Visible;
        std::vector<std::string> Header;
        std::vector<std::string> Aligns;
    } cases[] = {
        {"size only", {ecFilesize}, {"Filesize"}, {"right"}},
        {"size and date", {ecFilesize, ecFiledate}, {"Filesize", "Filedate"}, {"right", "left"}},
        {"name and size", {ecFilename, ecFilesize}, {"Filename", "Filesize"}, {"left", "right"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TExportColumns columns;
        columns.Visible.fill(false);
        for (const TEventColumn v : c.Visible) columns.Visible[v] = true;
        const TExportResult result = day.Run(day.Request(columns), TExportFormat::Html);
        const TParsedReport report = ParseReport(day.Home.Root(), result.Text);
        EXPECT_EQ(Texts(report.Header), c.Header);
        ASSERT_EQ(report.Rows.size(), 2u);
        for (const auto& row : report.Rows) {
            std::vector<std::string> aligns;
            for (const TCell& cell : row) aligns.push_back(cell.Align);
            EXPECT_EQ(aligns, c.Aligns);
        }
    }
}

// Gives count added files, f0 upward, each of size 1.
std::vector<TEvent> ManyEvents(int count) {
    std::vector<TEvent> events;
    for (int i = 0; i < count; ++i) events.push_back({'A', "wf" + std::to_string(i), "1"});
    return events;
}

// Progress is reported as 0 at the start, again at grid rows 1000, 2000 and so on as rows done
// divided by the selection's size, and as 100 at the end.
TEST(ExportProgress, ReportedEveryThousandthGridRowAsShareOfTheSelection) {
    TExportDay day;
    day.AddCheck(ManyEvents(2500));
    const struct {
        const char* Label;
        TRecordRange Range;
        std::vector<int> Percents;
    } cases[] = {
        {"all", {}, {0, 40, 80, 100}},
        // Grid rows 500 to 2000: row 1000 is the 501st of 1501.
        {"middle", {499, 1501}, {0, 33, 100, 100}},
        {"short", {0, 999}, {0, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TExportControl control;
        std::vector<int> percents;
        control.ShowProgress = [&](int percent) { percents.push_back(percent); };
        const TExportResult result = RunEventExport(day.Environment(), day.Request({}, c.Range),
                                                    TExportFormat::TabDelimited, control);
        EXPECT_EQ(percents, c.Percents);
        // A range without a count covers the whole day of 2500 events.
        EXPECT_EQ(result.Lines, c.Range.Count.value_or(2500));
    }
}

TEST(ExportAbort, StopsAfterTheCurrentRowAndDeliversNothing) {
    TExportDay day;
    day.AddCheck(ManyEvents(2500));
    for (const TExportFormat format :
         {TExportFormat::TabDelimited, TExportFormat::Urls, TExportFormat::Html}) {
        SCOPED_TRACE(static_cast<int>(format));
        TExportControl control;
        control.AbortRequested = true;  // left from an earlier export: cleared at the start
        std::vector<int> percents;
        control.ShowProgress = [&](int percent) {
            percents.push_back(percent);
            // 40 is the report at grid row 1000 of 2500, so the export stops after that row.
            if (percent == 40) control.AbortRequested = true;
        };
        const TExportResult result =
            RunEventExport(day.Environment(), day.Request(), format, control);
        EXPECT_EQ(result.Outcome, TExportOutcome::Aborted);
        EXPECT_EQ(result.Text, "");
        // Row 2000 is never reached; the export still ends.
        EXPECT_EQ(percents, (std::vector<int>{0, 40, 100}));
        // An aborted export still removes the snapshot copies and clears the busy flag.
        EXPECT_FALSE(fs::exists(day.PathOf("._id")));
        EXPECT_FALSE(fs::exists(day.PathOf("._ev")));
        EXPECT_FALSE(day.Busy.ExportRunning);
    }

    const std::string path = (day.Home.Root() / "aborted.txt").string();
    TExportControl control;
    control.ShowProgress = [&](int percent) {
        if (percent == 40) control.AbortRequested = true;
    };
    EXPECT_EQ(SaveEventsToFile(day.Environment(), day.Request(), path, control, day.Dialog),
              TExportOutcome::Aborted);
    // An aborted save leaves no file behind.
    EXPECT_FALSE(fs::exists(path));
}

TEST(ExportSnapshot, ReadsACopyThatACommitMeanwhileLeavesAlone) {
    TExportDay day;
    day.AddCheck(ManyEvents(2500));
    TExportControl control;
    bool copiesSeen = false;
    control.ShowProgress = [&](int percent) {
        if (percent != 40) return;
        // The copies exist while the export runs.
        copiesSeen = fs::exists(day.PathOf("._id")) && fs::exists(day.PathOf("._ev"));
        // A check ends while the export runs.
        day.AddCheck({{'D', "wf0", "1"}, {'D', "wf1", "1"}});
    };
    const TExportResult result =
        RunEventExport(day.Environment(), day.Request(), TExportFormat::TabDelimited, control);
    EXPECT_TRUE(copiesSeen);
    // The export sees only the 2500 events from before, and none of the new deletions.
    EXPECT_EQ(result.Lines, 2500u);
    EXPECT_EQ(result.Text.find("Deleted"), std::string::npos);
    EXPECT_FALSE(fs::exists(day.PathOf("._id")));
    EXPECT_FALSE(fs::exists(day.PathOf("._ev")));
    // After the run, the live index holds 2500 + 2 entries of 4 bytes each, 10008 bytes, and the
    // copies are gone.
    EXPECT_EQ(fs::file_size(day.PathOf(".idx")), 2502u * 4);
}

// Records are read in blocks of index entries and data bytes; every record on either side
// of a block's edge must come out whole and in order.
TEST(ExportSnapshot, LargeSelectionsReadEveryRecordInOrder) {
    TExportDay day;
    std::vector<TEvent> events;
    const auto name = [](std::uint32_t i) {
        // The i % 61 extra x characters give records of varying length, so block edges fall at
        // varying places inside records.
        return "f" + std::to_string(i) + std::string(i % 61, 'x');
    };
    for (std::uint32_t i = 0; i < 70'000; ++i) events.push_back({'A', "w" + name(i), "1"});
    day.AddCheck(events);
    TExportColumns nameOnly;
    nameOnly.Visible.fill(false);
    nameOnly.Visible[ecFilename] = true;
    const struct {
        std::uint32_t First;
        std::uint32_t Count;
    } ranges[] = {{0, 70'000}, {65'530, 10}, {69'990, 10}, {12'345, 1}};
    for (const auto& r : ranges) {
        SCOPED_TRACE(r.First);
        const TExportResult result =
            day.Run(day.Request(nameOnly, {r.First, r.Count}), TExportFormat::TabDelimited);
        const std::vector<std::string> lines = SplitCrLfLines(result.Text);
        ASSERT_EQ(lines.size(), r.Count);
        for (std::uint32_t i = 0; i < r.Count; ++i)
            ASSERT_EQ(lines[i], "/srv/" + name(r.First + i)) << i;
    }
}

TEST(ExportSnapshot, ADayWithoutFilesExportsNothing) {
    TExportDay day;
    // The events folder exists, but the day has no files in it.
    fs::create_directories(day.Folders.EventsFolder);
    for (const TExportFormat format : {TExportFormat::TabDelimited, TExportFormat::Html}) {
        const TExportResult result = day.Run(day.Request(), format);
        EXPECT_EQ(result.Outcome, TExportOutcome::SnapshotFailed);
        EXPECT_EQ(result.Text, "");
    }
    EXPECT_FALSE(fs::exists(day.PathOf("._id")));

    // The save still writes what there is: nothing.
    const std::string path = (day.Home.Root() / "empty.html").string();
    // A file already holding text, which the failed save must leave empty.
    std::ofstream(path) << "old";
    TExportControl control;
    EXPECT_EQ(SaveEventsToFile(day.Environment(), day.Request(), path, control, day.Dialog),
              TExportOutcome::SnapshotFailed);
    EXPECT_EQ(fs::file_size(path), 0u);
}

TEST(ExportSnapshot, OneExportAtATime) {
    TExportDay day;
    day.AddCheck(ManyEvents(1000));
    TExportControl control;
    TExportResult nested;
    bool runningSeen = false;
    control.ShowProgress = [&](int percent) {
        // The callback also runs at 100 after the last row, where the first export still holds the
        // busy flag.
        if (percent != 100) return;
        runningSeen = day.Busy.ExportRunning;
        TExportControl other;
        // A second export started from inside the first one's callback.
        nested = RunEventExport(day.Environment(), day.Request(), TExportFormat::Urls, other);
    };
    const TExportResult result =
        RunEventExport(day.Environment(), day.Request(), TExportFormat::TabDelimited, control);
    EXPECT_TRUE(runningSeen);
    EXPECT_EQ(nested.Outcome, TExportOutcome::AlreadyRunning);
    EXPECT_EQ(result.Lines, 1000u);
    // The flag is cleared once the outer export ends, even though the nested call was refused.
    EXPECT_FALSE(day.Busy.ExportRunning);
}

TEST(ExportSave, WritesTheFormTheNameAsksForAndReportsFailures) {
    TExportDay day;
    day.AddCheck({{'A', "wpub/a.txt", "120"}});
    // The upper-case .HTML extension still selects the HTML report.
    const std::string html = (day.Home.Root() / "r.HTML").string();
    const std::string text = (day.Home.Root() / "r.txt").string();
    const std::string missing = (day.Home.Root() / "no such folder" / "r.txt").string();
    TExportControl control;
    std::vector<std::string> captions;
    control.ShowProgress = [&](int) { captions.push_back(control.Caption); };

    EXPECT_EQ(SaveEventsToFile(day.Environment(), day.Request(), html, control, day.Dialog),
              TExportOutcome::Done);
    // The caption at the first progress call names the form chosen by the file name.
    EXPECT_EQ(captions.front(), kHtmlReportCaption);
    std::ifstream htmlFile(html, std::ios::binary);
    const std::string htmlText{std::istreambuf_iterator<char>(htmlFile), {}};
    EXPECT_TRUE(htmlText.starts_with("<!DOCTYPE HTML")) << htmlText;

    captions.clear();
    EXPECT_EQ(SaveEventsToFile(day.Environment(), day.Request(), text, control, day.Dialog),
              TExportOutcome::Done);
    EXPECT_EQ(captions.front(), kTabDelimitedReportCaption);
    std::ifstream textFile(text, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(textFile), {}),
              std::string(kTime) + "\tAdded\tFile\t/srv/pub/a.txt\t120\t" + kDate + "\r\n");
    EXPECT_TRUE(day.Dialog.Shown.empty());

    EXPECT_EQ(SaveEventsToFile(day.Environment(), day.Request(), missing, control, day.Dialog),
              TExportOutcome::FileFailed);
    ASSERT_EQ(day.Dialog.Shown.size(), 1u);
    EXPECT_EQ(day.Dialog.Shown[0].Caption, "Error: File creation failed");
    // The caption's lines are separated by CR, and the reason is the system's text for the failed
    // open.
    EXPECT_EQ(day.Dialog.Shown[0].Text,
              "Cannot create file\r" + missing + "\rReason: No such file or directory");
    EXPECT_EQ(day.Dialog.Shown[0].Kind, mkError);
}

TEST(ExportSave, AsksBeforeReplacingAFile) {
    TExportDay day;
    const std::string path = (day.Home.Root() / "r.txt").string();
    // For a path that does not exist yet, nothing is asked and the answer is yes.
    EXPECT_TRUE(ConfirmReplaceFile(path, day.Dialog));
    EXPECT_TRUE(day.Dialog.Shown.empty());

    std::ofstream(path) << "x";
    // The recording dialog answers the next two questions, first no and then yes.
    day.Dialog.Answers = {mrNo, mrYes};
    EXPECT_FALSE(ConfirmReplaceFile(path, day.Dialog));
    EXPECT_TRUE(ConfirmReplaceFile(path, day.Dialog));
    ASSERT_EQ(day.Dialog.Shown.size(), 2u);
    EXPECT_EQ(day.Dialog.Shown[0].Caption, "Overwrite Confirmation Required");
    EXPECT_EQ(day.Dialog.Shown[0].Text, path + " already exists.\rDo you want to replace it?");
    EXPECT_EQ(day.Dialog.Shown[0].Kind, mkConfirm);
}

}  // namespace
}  // namespace orlith
