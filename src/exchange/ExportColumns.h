#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/EventRecord.h"

namespace orlith {

// The six columns of the event grid, in grid order.
enum TEventColumn : std::uint8_t {
    ecTimeStamp = 0,
    ecStatus = 1,
    ecItem = 2,
    ecFilename = 3,
    ecFilesize = 4,
    ecFiledate = 5,
};
inline constexpr std::size_t kEventColumnCount = 6;

// Which grid columns an export writes: those the grid shows, in Order.
struct TExportColumns {
    std::array<bool, kEventColumnCount> Visible{true, true, true, true, true, true};
    // Every column once; the grid's order unless a command line names another.
    std::array<TEventColumn, kEventColumnCount> Order{ecTimeStamp, ecStatus,   ecItem,
                                                      ecFilename,  ecFilesize, ecFiledate};

    // A column is shown while its width is greater than 0.
    static TExportColumns FromWidths(const std::array<std::int32_t, kEventColumnCount>& widths);
    bool AnyVisible() const;
    bool operator==(const TExportColumns&) const = default;
};

// The column's header in the HTML report: "Time Stamp", "Status", "Item", "Filename",
// "Filesize", "Filedate".
const char* ExportColumnHeader(TEventColumn column);

// The column's name on a command line: the header in lower case without blanks
// ("timestamp", "status", "item", "filename", "filesize", "filedate").
const char* ExportColumnName(TEventColumn column);

// A comma-separated list of column names, case-insensitive, blanks around a name allowed:
// those columns in the order named (a repeated name counts once); nothing when a name is
// unknown or missing.
std::optional<TExportColumns> ParseExportColumnList(std::string_view list);

// Put in front of every exported path: RemoteDirectory with "/" appended unless it
// already ends with one or is empty.
std::string ExportDirectory(std::string_view remoteDirectory);

// A name as the tab-delimited and HTML exports write it: each byte of a control
// character (ControlCharacterBytes) as "\xHH" with two lower-case hex digits, and a
// backslash doubled where "\", "x" or such an escape follows it; every other byte as it
// is. Read back by taking "\\" as one backslash and "\xHH" as its byte.
void AppendExportName(std::string& out, std::string_view name);

// Appends the column's text of a parsed record; the file name is directory + path, its
// control characters escaped by AppendExportName.
void AppendExportColumnText(std::string& out, TEventColumn column, const TEventTexts& texts,
                            std::string_view directory);

// What every column of a row holds when its record cannot be read or parsed, as in the grid.
inline constexpr std::string_view kUnreadableCellText = "n/a";

}  // namespace orlith
