#pragma once

#include <string>
#include <vector>

namespace orlith {

enum class TAppStart { Normal, Help, Stop, Usage, Wrong };

struct TAppSwitches {
    TAppStart Start = TAppStart::Normal;
    std::string Wrong;  // the argument that was not understood
};

// The first argument only, compared exactly: "/help", "/stop"; "--help" and "-h" print the
// usage; anything else starting with "-" or "/" is a mistake worth saying; any other word
// starts the program as usual.
TAppSwitches ParseAppSwitches(const std::vector<std::string>& arguments);

inline constexpr const char* kAppUsage =
    "Usage: orlith [/help | /stop]\n"
    "Watches directories on FTP servers and tells you when items there change.\n"
    "  /help   open the help pages and end\n"
    "  /stop   end the running Orlith\n"
    "orlithctl is the command-line front end; see 'orlithctl --help'.\n";

}  // namespace orlith
