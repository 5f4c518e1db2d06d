/*
 * Maps the six event columns to their report headers and command-line names, parses a column list
 * into visibility and order, and formats column texts for exports. ParseExportColumnList yields a
 * TExportColumns whose Order holds every column once, named ones first. AppendExportColumnText
 * writes one cell and sends the file name through AppendExportName, which escapes
 * control-character bytes so the written name can be read back byte for byte.
 */
#include "exchange/ExportColumns.h"

#include <algorithm>
#include <cctype>

#include "core/Text.h"

namespace orlith {
namespace {

constexpr std::array<const char*, kEventColumnCount> kHeaders = {
    "Time Stamp", "Status", "Item", "Filename", "Filesize", "Filedate"};
constexpr std::array<const char*, kEventColumnCount> kNames = {"timestamp", "status",   "item",
                                                               "filename",  "filesize", "filedate"};

// Lowers only a, so b must already be lower case, as every entry of kNames is.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != static_cast<unsigned char>(b[i]))
            return false;
    return true;
}

}  // namespace

TExportColumns TExportColumns::FromWidths(
    const std::array<std::int32_t, kEventColumnCount>& widths) {
    TExportColumns columns;
    // A width of 0 or below hides the column; Order keeps its default.
    for (std::size_t c = 0; c < kEventColumnCount; ++c) columns.Visible[c] = widths[c] > 0;
    return columns;
}

bool TExportColumns::AnyVisible() const {
    for (const bool visible : Visible)
        if (visible) return true;
    return false;
}

const char* ExportColumnHeader(TEventColumn column) {
    return kHeaders[column];
}

const char* ExportColumnName(TEventColumn column) {
    return kNames[column];
}

std::optional<TExportColumns> ParseExportColumnList(std::string_view list) {
    TExportColumns columns;
    // Starts with every column hidden, so that only named columns become visible.
    columns.Visible.fill(false);
    std::size_t named = 0;
    while (true) {
        const std::size_t comma = list.find(',');
        // substr with npos takes the rest of the list when no comma remains. An empty or blank
        // name matches nothing, so "" or "status,,item" gives nullopt.
        const std::string name = Trim(list.substr(0, comma));
        std::size_t c = 0;
        while (c < kEventColumnCount && !SameNameIgnoringCase(name, kNames[c])) ++c;
        if (c == kEventColumnCount) return std::nullopt;
        // A repeated name is marked visible again but not added to Order twice, so named never
        // exceeds the column count.
        if (!columns.Visible[c]) columns.Order[named++] = static_cast<TEventColumn>(c);
        columns.Visible[c] = true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    // The columns not named follow, hidden, so that Order still holds each once.
    for (std::size_t c = 0; c < kEventColumnCount; ++c)
        if (!columns.Visible[c]) columns.Order[named++] = static_cast<TEventColumn>(c);
    // For "filesize, timestamp", Order becomes filesize, timestamp, status, item, filename,
    // filedate, with only the first two visible.
    return columns;
}

std::string ExportDirectory(std::string_view remoteDirectory) {
    std::string directory(remoteDirectory);
    // An empty directory stays empty, so no slash is put in front of the path.
    if (!directory.empty() && directory.back() != '/') directory += '/';
    return directory;
}

void AppendExportName(std::string& out, std::string_view name) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < name.size();) {
        // Each byte of a control character is written as backslash, x and two hex digits; for
        // example, a control byte of value 0x09 becomes the four characters \x09.
        if (const std::size_t control = ControlCharacterBytes(name, i); control > 0) {
            for (std::size_t end = i + control; i < end; ++i) {
                const auto c = static_cast<unsigned char>(name[i]);
                out += {'\\', 'x', kHex[c >> 4], kHex[c & 0xF]};
            }
            continue;
        }
        const bool escapeFollows =
            i + 1 < name.size() &&
            (name[i + 1] == '\\' || name[i + 1] == 'x' || ControlCharacterBytes(name, i + 1) > 0);
        // Doubling the backslash keeps it from reading back as the start of an escape: a backslash
        // followed by x is written as two backslashes followed by x.
        if (name[i] == '\\' && escapeFollows) out += '\\';
        // A whole character at once: its continuation bytes are no controls.
        const std::size_t length = std::max<std::size_t>(1, Utf8CharacterBytes(name, i));
        out += name.substr(i, length);
        i += length;
    }
}

void AppendExportColumnText(std::string& out, TEventColumn column, const TEventTexts& texts,
                            std::string_view directory) {
    switch (column) {
        case ecTimeStamp:
            out += texts.EventTime;
            break;
        case ecStatus:
            out += texts.Status;
            break;
        case ecItem:
            out += texts.Kind;
            break;
        case ecFilename:
            // Directory and path are joined before escaping, so control characters in either one
            // are escaped.
            AppendExportName(out, std::string(directory) + texts.Path);
            break;
        case ecFilesize:
            out += texts.Size;
            break;
        case ecFiledate:
            out += texts.ItemDate;
            break;
    }
}

}  // namespace orlith
