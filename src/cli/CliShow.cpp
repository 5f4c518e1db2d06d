/*
 * Writes a connection's settings as FIELD=VALUE lines and reads such lines back. Reading stops at
 * a size bound, splits the text into lines, drops a trailing CR, skips blank and comment lines,
 * and undoes VisibleText's escaping on each value.
 */
#include "cli/CliShow.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "cli/CliArguments.h"
#include "cli/CliSettings.h"
#include "cli/VisibleText.h"
#include "core/FieldRules.h"
#include "platform/SystemError.h"

namespace orlith {
namespace {

// Both filters at their longest, each character escaped in its widest form, and the rest.
constexpr std::size_t kLargestSettingsText = 2 * kFilterTextMaxLength * 6 + 64 * 1024;

// The buffer is one byte larger than the bound, so a text of exactly the bound fits, while gcount
// beyond the bound means there was more. A short read sets eof and fail but not bad, so only bad
// counts as a read error.
std::string ReadBoundedText(std::istream& in, const std::string& shownName) {
    std::string text(kLargestSettingsText + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad()) throw TRefused{"Cannot read " + shownName + "."};
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kLargestSettingsText)
        throw TRefused{shownName + " is larger than any connection's settings."};
    return text;
}

}  // namespace

void PrintConnectionSettings(const TOrlith& engine, std::ostream& out) {
    const TDb& db = engine.Table().Dbs[static_cast<std::size_t>(engine.Table().SelectedConnection)];
    for (const auto& [name, text] : ShownSettingTexts(db))
        out << name << '=' << VisibleText(text) << '\n';
}

// Field names are not checked here; an unknown name is refused later, when the assignments are
// applied.
std::vector<std::string> ReadSettingLines(const std::string& file, std::istream& in) {
    std::string text;
    if (file == "-") {
        text = ReadBoundedText(in, "Standard input");
    } else {
        std::ifstream stream(file, std::ios::binary);
        if (!stream) throw TRefused{"Cannot open " + file + ": " + SystemErrorText(errno) + "."};
        text = ReadBoundedText(stream, file);
    }
    std::vector<std::string> assignments;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // CRLF lines read the same as LF lines, and a line holding only CR becomes empty and is
        // skipped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Only a # in the very first column makes a comment; "  #x" is still parsed as an
        // assignment.
        if (line.empty() || line.front() == '#') continue;
        const auto [name, visible] = SplitAssignment(line);
        const auto value = TextFromVisible(visible);
        if (!value) throw TUsageError{"the value of " + name + " has a stray backslash"};
        assignments.push_back(name + '=' + *value);
    }
    return assignments;
}

}  // namespace orlith
