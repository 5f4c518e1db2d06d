/*
 * Holds orlith's switch table and the two things made from it at run time: the reading of the
 * first command-line argument and the --help text. Each row gives the spellings, the start it
 * selects and its usage text, so a new row changes the parsing, the usage, the manual page and the
 * completion together.
 */
#include "app/AppSwitches.h"

#include <algorithm>

namespace orlith {
namespace {

constexpr TAppSwitch kSwitches[] = {
    {"/help", "", TAppStart::Help, "open the help pages and end"},
    {"/stop", "", TAppStart::Stop, "end the running Orlith"},
    {"--version", "", TAppStart::Version, "print the version and end"},
    {"--help", "-h", TAppStart::Usage, "print this usage and end"},
};

}  // namespace

std::span<const TAppSwitch> AppSwitchTable() {
    return kSwitches;
}

TAppSwitches ParseAppSwitches(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return {};
    const std::string& first = arguments.front();
    // Comparison is exact and case-sensitive: "/HELP" or "--help=x" is not a switch.
    const auto found = std::ranges::find_if(
        kSwitches, [&](const TAppSwitch& s) { return first == s.Name || first == s.Alias; });
    if (found != std::end(kSwitches)) return {found->Start, {}};
    // Example: "-x" gives Wrong with "-x" kept for the message; "notes.txt" starts normally.
    if (!first.empty() && (first[0] == '-' || first[0] == '/')) return {TAppStart::Wrong, first};
    return {};
}

std::string AppUsage() {
    std::string names;
    for (const TAppSwitch& s : kSwitches)
        names += (names.empty() ? "" : " | ") + std::string(s.Name);
    std::string usage = "Usage: orlith [" + names +
                        "] [Qt's options, e.g. -style NAME]\n"
                        "Watches directories on FTP servers and tells you when items there "
                        "change.\n";
    for (const TAppSwitch& s : kSwitches) {
        std::string spellings(s.Name);
        if (!s.Alias.empty()) spellings += ", " + std::string(s.Alias);
        // Spellings are padded to at least 16 columns and always followed by at least two blanks;
        // "--help, -h" is 10 characters and becomes 16.
        spellings.resize(std::max<std::size_t>(spellings.size() + 2, 16), ' ');
        usage += "  " + spellings + std::string(s.Help) + "\n";
    }
    return usage + "orlithctl is the command-line front end; see 'orlithctl --help'.\n";
}

}  // namespace orlith
