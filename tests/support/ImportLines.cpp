/*
 * Builds tab-separated lines of a connection configuration file for import tests. Each line starts
 * from 23 default fields, and the caller may replace any of them by number.
 */
#include "support/ImportLines.h"

#include <vector>

namespace orlith::test {

std::string ImportLine(const std::string& name, const std::map<int, std::string>& overrides) {
    std::vector<std::string> fields = {name,   "ftp.example.org",
                                       "user", "secret",
                                       "/pub", "1",
                                       "0",    "1",
                                       "1",    "1",
                                       "1",    "1",
                                       "1",    "0",
                                       "",     "0",
                                       "",     "0",
                                       "",     "",
                                       "1",    "1",
                                       "0"};
    for (const auto& [number, text] : overrides)
        fields[static_cast<std::size_t>(number - 1)] = text;
    std::string line;
    // A tab goes before every field but the first, so the line has no trailing tab.
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i ? "\t" : "") + fields[i];
    return line;
}

}  // namespace orlith::test
