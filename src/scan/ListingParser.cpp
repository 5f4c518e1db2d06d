/*
 * Reads Unix "ls -l" style listing lines, including the sections of "-laR", into snapshot records.
 * A line counts as an entry when its first ten characters fit per-position character sets.
 * ParseEntryColumns then takes the size, date and name from its blank-separated columns.
 * BuildSnapshot writes each entry as its kind, the current section's path prefix, the escaped name
 * and link target, the size and the date, joined by the snapshot separators. A header line ending
 * in ":" sets the prefix for the entries that follow. Any entry that cannot be parsed fails the
 * whole build as UnknownStructure, and exceeding a size bound fails it as TooLarge.
 */
#include "scan/ListingParser.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/RecordEscape.h"

namespace orlith {
namespace {

// One set of allowed upper-cased characters for each of the first ten positions of a line.
// PassesItemTest checks each position against its own set.
constexpr std::array<std::string_view, 10> kAllowedAt = {
    "-BCDLPS", "-RSTWX",  "-ARSTWX", "-RSTWX", "-HRSTWX",
    "-RSTWX",  "-RSTWXY", "-ARSTWX", "-RSTWX", "-RSTWX",
};

// ASCII only, as listings' type letters and month names are; no locale look-up per byte.
char Upper(char c) {
    // In ASCII, 'a' - 32 is 'A'; every other byte is returned unchanged.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Only text is folded, so upper must already be upper case; "Jan" matches "JAN".
bool SameLetters(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Upper(text[i]) != upper[i]) return false;
    }
    return true;
}

// Each character is upper-cased before the lookup, so lower-case listings pass. "drwxr-xr-x"
// passes, while "total 12" fails at once, since 'T' is not in the first set.
bool PassesItemTest(std::string_view line) {
    if (line.size() < 10) return false;
    for (std::size_t i = 0; i < 10; ++i) {
        if (kAllowedAt[i].find(Upper(line[i])) == std::string_view::npos) return false;
    }
    return true;
}

// Columns are separated by runs of blanks.
class TColumnReader {
public:
    explicit TColumnReader(std::string_view line) : Rest(line) {}

    std::string_view Next() {
        // With no blank left, find gives npos and min turns it into the whole rest. Every blank
        // after the column is then skipped, so the next column starts at a non-blank character.
        const std::size_t end = std::min(Rest.find(' '), Rest.size());
        const std::string_view column = Rest.substr(0, end);
        Rest.remove_prefix(end);
        SkipBlanks();
        return column;
    }
    // At the end of the line Peek gives '\0', which IsLetter rejects.
    char Peek() const { return Rest.empty() ? '\0' : Rest.front(); }
    // The rest after the one blank that ended the last column; further blanks kept.
    std::string_view Remainder() const { return Rest; }
    void Reposition(std::string_view rest) { Rest = rest; }

private:
    void SkipBlanks() {
        while (!Rest.empty() && Rest.front() == ' ') Rest.remove_prefix(1);
    }
    std::string_view Rest;
};

template <typename Number>
bool ReadNumber(std::string_view text, Number& value) {
    if (text.empty()) return false;
    // The whole text must be a number: "12k" and " 12" fail, and empty text fails before parsing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

int MonthNumber(std::string_view column) {
    static constexpr std::array<std::string_view, 12> kMonths = {
        "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    for (std::size_t m = 0; m < kMonths.size(); ++m) {
        // The month must be the whole column, in any case: "jan" gives 1, "January" gives 0.
        if (SameLetters(column, kMonths[m])) return static_cast<int>(m) + 1;
    }
    return 0;
}

bool IsValidDate(int year, int month, int day) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    // Gregorian rule: 2000 is a leap year and 1900 is not, so 29 Feb 1900 is rejected.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

void ReadSize(TColumnReader& reader, std::int64_t& size) {
    std::string_view column = reader.Next();
    // A device shows "8, 1" in place of a size. Both columns are consumed, and the size becomes 0.
    if (column.find(',') != std::string_view::npos) {
        reader.Next();  // a device's major and minor numbers: no size
        column = {};
    }
    // A size that is not a number becomes 0 rather than failing the line.
    if (!ReadNumber(column, size)) size = 0;
}

// Day, year or time, then the date-time the columns give.
bool ReadDate(TColumnReader& reader, const TDateParts& today, TDateTime& modified) {
    const int month = MonthNumber(reader.Next());
    if (month == 0) return false;
    int day = 0;
    // The day column is consumed either way; a day that is not a number falls back to today's day.
    if (!ReadNumber(reader.Next(), day)) day = today.Day;
    // The name starts after exactly one blank behind the year-or-time column.
    const std::string_view beforeYear = reader.Remainder();
    const std::size_t yearEnd = std::min(beforeYear.find(' '), beforeYear.size());
    const std::string_view yearOrTime = beforeYear.substr(0, yearEnd);
    // Setting the rest just one blank past the column keeps any leading blanks of a name: for
    // "12:00  x" the name is " x".
    reader.Reposition(beforeYear.substr(std::min(yearEnd + 1, beforeYear.size())));

    int year = today.Year;
    int hour = 0;
    int minute = 0;
    if (const std::size_t colon = yearOrTime.find(':'); colon != std::string_view::npos) {
        if (!ReadNumber(yearOrTime.substr(0, colon), hour) ||
            !ReadNumber(yearOrTime.substr(colon + 1), minute) || hour < 0 || hour > 23 ||
            minute < 0 || minute > 59)
            return false;
        // A time in place of a year means the date falls within the past year. In March, "Dec 5
        // 10:00" is dated last December.
        if (today.Month < month) --year;
    } else if (!ReadNumber(yearOrTime, year)) {
        // A year column that is neither a time nor a number leaves today's year.
        year = today.Year;
    }
    if (!IsValidDate(year, month, day)) return false;
    modified = EncodeDateTime({year, month, day, hour, minute, 0, 999});
    return true;
}

}  // namespace

bool IsListingItemLine(std::string_view upperCased) {
    return PassesItemTest(upperCased);
}

bool IsEntryLine(std::string_view line) {
    return line.size() >= 16 && PassesItemTest(line);
}

bool ParseEntryColumns(std::string_view line, const TDateParts& today, TEntryColumns& columns) {
    TColumnReader reader(line);
    reader.Next();  // type and permissions
    const std::string_view links = reader.Next();
    // This form puts "folder" where the link count goes and has no owner or group; the size column
    // follows straight after.
    if (SameLetters(links, "FOLDER")) {
        ReadSize(reader, columns.Size);  // no owner and group
    } else {
        // "0owner": only the zero is the count, the rest starts the next column.
        if (links.size() > 3 && links[0] == '0')
            reader.Reposition(line.substr(links.data() + 1 - line.data()));
        reader.Next();  // owner
        const std::string_view group = reader.Next();
        // The next column starts with a letter, the month, so there was no group. In "ftp 1024
        // Jan", "ftp" is the owner and "1024" the size.
        if (IsLetter(reader.Peek())) {
            // No group column: what was read as the group is the size.
            if (!ReadNumber(group, columns.Size)) columns.Size = 0;
        } else {
            ReadSize(reader, columns.Size);
        }
    }
    if (!ReadDate(reader, today, columns.Modified)) return false;
    // The name is the rest of the line as given. A link's " -> target" stays in it, and
    // BuildSnapshot splits it off.
    columns.Name = reader.Remainder();
    columns.Target = {};
    return true;
}

std::string FormatSnapshotDate(TDateTime value, char decimalSeparator) {
    char text[64];
    // Fixed notation with 8 decimals, so 45000.5 becomes "45000.50000000", with the point replaced
    // by decimalSeparator. A failure gives an empty string, which BuildSnapshot treats as
    // UnknownStructure.
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 8);
    if (error != std::errc()) return {};
    std::string formatted(text, end);
    if (const std::size_t point = formatted.find('.'); point != std::string::npos)
        formatted[point] = decimalSeparator;
    return formatted;
}

bool BuildSnapshotLines(const TTextLines& listing, const TDateParts& today, char decimalSeparator,
                        TTextLines& snapshot, const std::function<void()>& pump) {
    // Both UnknownStructure and TooLarge give false.
    return BuildSnapshot(listing, today, decimalSeparator, snapshot, pump) == TSnapshotBuild::Built;
}

TSnapshotBuild BuildSnapshot(const TTextLines& listing, const TDateParts& today,
                             char decimalSeparator, TTextLines& snapshot,
                             const std::function<void()>& pump, const TLinesRead& linesRead) {
    constexpr std::size_t kLinesReadEvery = 16'384;
    constexpr auto kUnknown = TSnapshotBuild::UnknownStructure;
    constexpr auto kTooLarge = TSnapshotBuild::TooLarge;
    snapshot.Clear();
    // The reservation is capped at kMaxSnapshotBytes, since the build fails beyond that size
    // anyway.
    snapshot.Reserve(std::min(listing.TextBytes(), kMaxSnapshotBytes), listing.Count());
    std::string prefix;  // stored form, as the names
    std::string escapedName;
    std::string escapedTarget;
    char size[24];
    for (std::size_t i = 0; i < listing.Count(); ++i) {
        if (i % 100 == 0 && pump) pump();
        if (i % kLinesReadEvery == 0 && linesRead) linesRead(i);
        const std::string_view line = listing[i];
        if (line.empty()) continue;
        if (IsEntryLine(line)) {
            // Every type other than directory and link is stored as 'w'.
            const char kind = line[0] == 'd' ? 'd' : (line[0] == 'l' ? 'l' : 'w');
            TEntryColumns columns;
            if (!ParseEntryColumns(line, today, columns)) {
                // Some servers' "." and ".." lines are odd in other ways; they were never entries.
                if (kind == 'd' && (line.ends_with(" .") || line.ends_with(" .."))) continue;
                return kUnknown;
            }
            std::string_view name = columns.Name;
            std::string_view target;
            if (kind == 'l') {
                // The split is at the first " -> ", so "a -> b -> c" gives the name "a" and the
                // target "b -> c". A link without an arrow fails the whole build.
                const std::size_t arrow = name.find(" -> ");
                if (arrow == std::string_view::npos) return kUnknown;
                target = name.substr(arrow + 4);
                name = name.substr(0, arrow);
            }
            if (name.empty()) return kUnknown;
            // Exactly these two; "dir." or "..." are real items.
            if (name == "." || name == "..") continue;
            // The bound is checked on the lengths before escaping.
            if (prefix.size() + name.size() + target.size() > kMaxSnapshotPathBytes)
                return kTooLarge;
            if (NeedsRecordEscape(name)) {
                escapedName.clear();
                AppendRecordEscaped(escapedName, name);
                name = escapedName;
            }
            if (NeedsRecordEscape(target)) {
                escapedTarget.clear();
                AppendRecordEscaped(escapedTarget, target);
                target = escapedTarget;
            }
            const std::string date = FormatSnapshotDate(columns.Modified, decimalSeparator);
            if (date.empty()) return kUnknown;
            const auto sizeEnd =
                std::to_chars(size, size + sizeof size, kind == 'd' ? 0 : columns.Size).ptr;
            const std::string_view sizeText(size, static_cast<std::size_t>(sizeEnd - size));
            const char kindText[1] = {kind};
            const char separators[2] = {kSizeSeparator, kDateSeparator};
            bool appended = false;
            if (kind == 'l') {
                appended = snapshot.AppendParts(std::string_view(kindText, 1), prefix, name,
                                                std::string_view(" -> "), target,
                                                std::string_view(separators, 1), sizeText,
                                                std::string_view(separators + 1, 1), date);
            } else {
                appended = snapshot.AppendParts(std::string_view(kindText, 1), prefix, name,
                                                std::string_view(separators, 1), sizeText,
                                                std::string_view(separators + 1, 1), date);
            }
            // The build fails as TooLarge when AppendParts refuses or the total exceeds
            // kMaxSnapshotBytes.
            if (!appended || snapshot.TextBytes() > kMaxSnapshotBytes) return kTooLarge;
            continue;
        }
        // Lines that are neither entries nor section headers, such as "total 12", are skipped.
        if (line.back() != ':') continue;
        // ".:" names the check's own directory and leaves the prefix unchanged.
        if (line.size() == 2 && line[0] == '.') continue;  // the top section
        std::string_view path = line.substr(0, line.size() - 1);
        // "./sub/dir:" gives the prefix "sub/dir/", and "sub:" gives "sub/". The prefix is stored
        // escaped, just as the names are.
        if (path.starts_with("./")) path.remove_prefix(2);
        if (path.empty()) continue;
        if (path.size() > kMaxSnapshotPathBytes) return kTooLarge;
        prefix.clear();
        AppendRecordEscaped(prefix, path);
        if (prefix.back() != '/') prefix += '/';
    }
    return TSnapshotBuild::Built;
}

}  // namespace orlith
