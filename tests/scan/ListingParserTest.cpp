/*
 * Unit tests of the listing parser. They check which lines count as Unix-style entries and how
 * each entry becomes a snapshot line: type letter, path, 0x08, size, 0x09, date. They also check
 * which entries are skipped or make the whole listing unreadable, how recursive section headers
 * prefix paths, and where the size bounds stop a snapshot. Snapshot builds and sorts a snapshot
 * with kToday as the reference day and swaps the two separators for readable marks. Date formats
 * an expected date through the same FormatSnapshotDate the parser's output is compared with. The
 * TextLines tests cover the byte-order sort and the line splitting the parser's input and output
 * depend on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scan/ListingParser.h"

namespace orlith {
namespace {

// The reference day for dates shown with a time: Nov with a time becomes 2025 because November
// comes after March, while Feb with a time stays in 2026.
const TDateParts kToday{2026, 3, 16};

// The snapshot of listing lines, sorted, with "|" for 0x08 and "#" for 0x09 so the
// expectations read easily.
std::vector<std::string> Snapshot(const std::vector<std::string>& lines, bool* parsed = nullptr) {
    TTextLines listing;
    for (const auto& line : lines) listing.Append(line);
    TTextLines snapshot;
    const bool ok = BuildSnapshotLines(listing, kToday, '.', snapshot, nullptr);
    // The result is handed out only on request, so most tests compare just the lines.
    if (parsed) *parsed = ok;
    snapshot.SortOrdinal();
    std::vector<std::string> readable;
    for (std::size_t i = 0; i < snapshot.Count(); ++i) {
        std::string line(snapshot[i]);
        // Only the two separator bytes are replaced; any other control byte in a name stays as it
        // is.
        for (auto& c : line) c = c == '\x08' ? '|' : (c == '\x09' ? '#' : c);
        readable.push_back(line);
    }
    return readable;
}

std::string Date(int y, int m, int d, int h = 0, int mi = 0) {
    return FormatSnapshotDate(EncodeDateTime({y, m, d, h, mi, 0, 999}), '.');
}

TEST(IsListingItemLine, AcceptsPermissionStringsOnly) {
    // The lines are given upper-cased. Each has a type letter, then nine permission characters,
    // where S and T mark the set-id and sticky bits; a trailing + is still accepted.
    for (const char* line : {"-RW-R--R--", "DRWXR-XR-X", "LRWXRWXRWX", "CRW-RW-RW-", "-RWSR-SR-T",
                             "DRWXRWXRWT", "PRW-------", "SRWXRWXRWX", "BRW-RW----", "-RW-R--R--+"})
        EXPECT_TRUE(IsListingItemLine(line)) << line;
    // Rejected: a total line, only eight permission characters, X as a type, Z among the
    // permissions, and a DOS-style line.
    for (const char* line :
         {"TOTAL 12", "-RW-R--R-", "XRW-R--R--", "DRWXR-XR-Z", "12-04-2024  10:00AM  <DIR>  pub"})
        EXPECT_FALSE(IsListingItemLine(line)) << line;
}

TEST(ListingParser, PlainListingKeepsOnlyRealEntries) {
    const auto snapshot = Snapshot({
        "total 12",
        "drwxr-xr-x    3 0        0            4096 Mar 10 09:15 .",
        "drwxr-xr-x   10 0        0            4096 Jan 02  2025 ..",
        "-rw-r--r--    1 0        0             120 Jan 12  2004 readme.txt",
    });
    // The total line and the "." and ".." entries leave nothing, so the single file is the whole
    // snapshot.
    EXPECT_EQ(snapshot, (std::vector<std::string>{"wreadme.txt|120#" + Date(2004, 1, 12)}));
}

TEST(ListingParser, ColumnRulesOfEntryLines) {
    struct Case {
        const char* What;
        std::string Line;
        std::string Expected;
    };
    // These cases show the columns are found from the date backwards rather than by fixed
    // positions. The group may be missing, the link count may be a word or fused with the owner,
    // and device lines put "1, 3" where the size goes. A directory's size is always stored as 0;
    // an upper-case D is not a directory type, so its 4096 stays.
    const Case cases[] = {
        {"owner names, day padded", "-rw-r--r--   1 ftp      ftp          5000 Nov  6 13:45 a.dat",
         "wa.dat|5000#" + Date(2025, 11, 6, 13, 45)},  // later month than today: last year
        {"time this year", "-rw-r--r--   1 ftp ftp 7 Feb 28 23:59 b",
         "wb|7#" + Date(2026, 2, 28, 23, 59)},
        {"blanks in the name kept", "-rw-r--r--   1 0 0 1 Jan 12  2004  two  blanks ",
         "w two  blanks |1#" + Date(2004, 1, 12)},
        {"directory size ignored", "drwxr-xr-x   2 0 0 4096 Jan 12  2004 sub",
         "dsub|0#" + Date(2004, 1, 12)},
        {"link with target", "lrwxrwxrwx   1 0 0 10 Jan 12  2004 ln -> readme.txt",
         "lln -> readme.txt|10#" + Date(2004, 1, 12)},
        {"no group column", "-rw-r--r--   1 owner 42 Jan 12  2004 nogroup",
         "wnogroup|42#" + Date(2004, 1, 12)},
        {"folder instead of links", "drwxr-xr-x folder 0 Jan 12  2004 box",
         "dbox|0#" + Date(2004, 1, 12)},
        {"zero fused with owner", "-rw-r--r-- 0root root 55 Jan 12  2004 fused",
         "wfused|55#" + Date(2004, 1, 12)},
        {"device numbers", "crw-rw-rw-   1 0 0 1, 3 Jan 12  2004 null",
         "wnull|0#" + Date(2004, 1, 12)},
        {"upper-case type is a file", "Drwxr-xr-x   2 0 0 4096 Jan 12  2004 odd",
         "wodd|4096#" + Date(2004, 1, 12)},
        {"month in any case", "-rw-r--r--   1 0 0 9 jAN 12  2004 c", "wc|9#" + Date(2004, 1, 12)},
        {"sizes beyond 32 bits", "-rw-r--r--   1 0 0 5000000000 Jan 12  2004 big",
         "wbig|5000000000#" + Date(2004, 1, 12)},
        {"file name ending in a dot kept", "-rw-r--r--   1 0 0 3 Jan 12  2004 trailing.",
         "wtrailing.|3#" + Date(2004, 1, 12)},
        {"non-numeric size reads 0", "-rw-r--r--   1 0 0 1x2 Jan 12  2004 d",
         "wd|0#" + Date(2004, 1, 12)},
        {"non-numeric year is this year", "-rw-r--r--   1 0 0 1 Jan 12 yyyy e",
         "we|1#" + Date(2026, 1, 12)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Snapshot({c.Line}), std::vector<std::string>{c.Expected}) << c.What;
}

// Only names that are exactly "." or "..": "dir." and "..." are real entries, and a link may point
// at "..".
TEST(ListingParser, OnlyTheDotEntriesAreSkipped) {
    const std::string d = Date(2004, 1, 12);
    EXPECT_EQ(Snapshot({"drwxr-xr-x   2 0 0 4096 Jan 12  2004 .",
                        "drwxr-xr-x   2 0 0 4096 Jan 12  2004 ..",
                        "drwxr-xr-x   2 0 0 4096 Jan 12  2004 dir.",
                        "drwxr-xr-x   2 0 0 4096 Jan 12  2004 ...",
                        "lrwxrwxrwx   1 0 0 4 Jan 12  2004 up -> ..",
                        "lrwxrwxrwx   1 0 0 4 Jan 12  2004 link. -> dir."}),
              (std::vector<std::string>{"d...|0#" + d, "ddir.|0#" + d, "llink. -> dir.|4#" + d,
                                        "lup -> ..|4#" + d}));
}

TEST(ListingParser, ControlBytesInNamesAreStoredEscapedAndSortLikeTheirNames) {
    const std::string d = Date(2004, 1, 12);
    const auto line = [](const std::string& name) {
        return "-rw-r--r--   1 0 0 1 Jan 12  2004 " + name;
    };
    // "|" and "#" stand for the separators; the escape byte 0x10 shows as it is.
    EXPECT_EQ(Snapshot({line("a\x01"), line("a"), line("t\tb"), line("s\bz"), line("c\r"),
                        line("l\nf"), line("e\x10")}),
              (std::vector<std::string>{"wa|1#" + d,
                                        "wa\x10"
                                        "A|1#" +
                                            d,
                                        "wc\x10M|1#" + d, "we\x10P|1#" + d, "wl\x10Jf|1#" + d,
                                        "ws\x10Hz|1#" + d, "wt\x10Ib|1#" + d}));
    // A section header and a link target are escaped the same way.
    EXPECT_EQ(Snapshot({"./d\ta:", "lrwxrwxrwx   1 0 0 4 Jan 12  2004 k -> x\ty"}),
              (std::vector<std::string>{"ld\x10Ia/k -> x\x10Iy|4#" + d}));
}

TEST(ListingParser, BoundsEndTheSnapshotAsTooLarge) {
    const std::string entry = "-rw-r--r--   1 0 0 1 Jan 12  2004 ";
    // A name of exactly kMaxSnapshotPathBytes bytes is the largest path a snapshot takes.
    const std::string atBound(kMaxSnapshotPathBytes, 'n');
    const struct {
        const char* What;
        std::vector<std::string> Lines;
        TSnapshotBuild Result;
    } cases[] = {
        {"name at the bound", {entry + atBound}, TSnapshotBuild::Built},
        {"name over it", {entry + atBound + "n"}, TSnapshotBuild::TooLarge},
        {"header over it", {"./" + atBound + "h:", entry + "f"}, TSnapshotBuild::TooLarge},
        {"header and name over it",
         {"./" + atBound.substr(10) + ":", entry + "0123456789"},
         TSnapshotBuild::TooLarge},
        {"link target over it",
         {"lrwxrwxrwx   1 0 0 4 Jan 12  2004 k -> " + atBound},
         TSnapshotBuild::TooLarge},
    };
    for (const auto& c : cases) {
        TTextLines listing;
        for (const auto& line : c.Lines) listing.Append(line);
        TTextLines snapshot;
        EXPECT_EQ(BuildSnapshot(listing, kToday, '.', snapshot, nullptr), c.Result) << c.What;
    }
}

// Each entry repeats its directory's path: 3 MB of short entries under one directory of
// 3,990 bytes would make a 300 MB snapshot, which a check would hold twice.
TEST(ListingParser, DeepPathsStopTheSnapshotFarBelowAGigabyte) {
    TTextLines listing;
    listing.Append("./" + std::string(3990, 'p') + ":");
    // Each snapshot line repeats the 3,990-byte directory, so 75,000 entries come to about 75,000
    // × 4,000 bytes, near 300 MB.
    for (int i = 0; i < 75'000; ++i)
        listing.Append("-rw-r--r--   1 0 0 1 Jan 12  2004 f" + std::to_string(i));
    TTextLines snapshot;
    EXPECT_EQ(BuildSnapshot(listing, kToday, '.', snapshot, nullptr), TSnapshotBuild::TooLarge);
}

TEST(ListingParser, UnreadableEntriesMakeTheListingUnknown) {
    for (const char* line : {
             "-rw-r--r--   1 0 0 1 Foo 12  2004 badmonth",
             "-rw-r--r--   1 0 0 1 Feb 30  2004 badday",
             "-rw-r--r--   1 0 0 1 Feb 12 25:00 badtime",
             "lrwxrwxrwx   1 0 0 1 Jan 12  2004 noarrow",
             "-rw-r--r--   1 0 0 1 Jan 12  2004 ",  // empty name
         }) {
        bool parsed = true;
        // One good line comes first, so the failure comes from the bad line alone: unknown month,
        // Feb 30, 25:00, a link without " -> ", and an empty name.
        Snapshot({"-rw-r--r--   1 0 0 1 Jan 12  2004 fine", line}, &parsed);
        EXPECT_FALSE(parsed) << line;
    }
}

TEST(ListingParser, RecursiveSectionsPrefixThePaths) {
    // The header styles "./sub:", "sub:" and "./sub/:" all give the prefix "sub". ".:" names the
    // listed directory itself, and the blank line between sections is ignored.
    const std::vector<std::string> headerStyles[] = {
        {".:", "./sub:", "./sub/deeper:"},
        {".:", "sub:", "sub/deeper:"},
        {".:", "./sub/:", "./sub/deeper/:"},
    };
    for (const auto& headers : headerStyles) {
        const auto snapshot = Snapshot({
            "-rw-r--r--   1 0 0 1 Jan 12  2004 top",
            headers[0],
            "drwxr-xr-x   2 0 0 4096 Jan 12  2004 sub",
            "",
            headers[1],
            "-rw-r--r--   1 0 0 2 Jan 12  2004 file",
            "drwxr-xr-x   2 0 0 4096 Jan 12  2004 deeper",
            headers[2],
            "-rw-r--r--   1 0 0 3 Jan 12  2004 file",
        });
        const std::string d = Date(2004, 1, 12);
        // 0x08 sorts below "/": a directory comes right before its contents.
        EXPECT_EQ(snapshot, (std::vector<std::string>{"dsub|0#" + d, "dsub/deeper|0#" + d,
                                                      "wsub/deeper/file|3#" + d, "wsub/file|2#" + d,
                                                      "wtop|1#" + d}))
            << headers[1];
    }
    // An absolute header keeps its slash.
    EXPECT_EQ(Snapshot({"/pub/x:", "-rw-r--r--   1 0 0 1 Jan 12  2004 f"}),
              (std::vector<std::string>{"w/pub/x/f|1#" + Date(2004, 1, 12)}));
}

TEST(ListingParser, SameNameTwiceGivesTwoLinesAndOtherFormatsNone) {
    const std::string line = "-rw-r--r--   1 0 0 1 Jan 12  2004 twice";
    // Duplicates are not merged, so a name listed twice gives two snapshot lines.
    EXPECT_EQ(Snapshot({line, line}).size(), 2u);
    // DOS-style lines are not Unix entries, so they add nothing.
    EXPECT_TRUE(Snapshot({"12-04-24  10:00AM       <DIR>          pub",
                          "12-04-24  10:00AM  120 readme.txt"})
                    .empty());
}

TEST(ListingParser, SnapshotDateHasEightDecimalsAndTheUsersSeparator) {
    // The day number is printed with eight decimals. The 999 ms alone give the fraction .00001156,
    // since 999 / 86,400,000 ≈ 0.0000115625.
    EXPECT_EQ(FormatSnapshotDate(EncodeDateTime({2004, 1, 12, 0, 0, 0, 999}), '.'),
              "37998.00001156");
    // The separator argument replaces the decimal point, and the fraction is padded: 38061.5
    // prints as "38061,50000000".
    EXPECT_EQ(FormatSnapshotDate(38061.5, ','), "38061,50000000");
}

TEST(TextLines, SortIsOrdinalAndKeepsTheKeyOrder) {
    TTextLines lines;
    for (const char* line : {"wb\b1", "wa/x\b1", "wa\b2", "Wz\b1", "w\xe9\b1", "wa\b1"})
        lines.Append(line);
    lines.SortOrdinal();
    std::vector<std::string> sorted;
    for (std::size_t i = 0; i < lines.Count(); ++i) sorted.emplace_back(lines[i]);
    // Pure byte order: 'W' (0x57) sorts before 'w', "wa\b1" before "wa/x" because 0x08 is below
    // '/', and 0xE9 sorts last as an unsigned byte.
    EXPECT_EQ(sorted, (std::vector<std::string>{"Wz\b1", "wa\b1", "wa\b2", "wa/x\b1", "wb\b1",
                                                "w\xe9\b1"}));
}

// One entry per line whichever line end the listing has, also where a name holds the
// other one's character.
TEST(TextLines, SplitGivesOneEntryPerLineOfEitherLineEnd) {
    const struct {
        std::string Text;
        std::vector<std::string> Lines;
    } cases[] = {
        {"a\nb\r\nc\r\n", {"a\nb", "c"}},          // CR LF, a name holding an LF
        {"a\nIcon\r\nc\n", {"a", "Icon\r", "c"}},  // LF, a name ending in CR
        {"a\nIcon\r\n", {"a", "Icon\r"}},          // as many of each: LF
        {"x\ny\n", {"x", "y"}},
        {"x\r\ny", {"x", "y"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const TTextLines lines = TTextLines::Split(c.Text);
        std::vector<std::string> got;
        for (std::size_t i = 0; i < lines.Count(); ++i) got.emplace_back(lines[i]);
        EXPECT_EQ(got, c.Lines) << ::testing::PrintToString(c.Text);
    }
    // A stored snapshot is joined with CR LF, whatever its names hold.
    EXPECT_EQ(TTextLines::SplitAt("a\nb\r\nc\nd\r\n", "\r\n").Count(), 2u);
}

}  // namespace
}  // namespace orlith
