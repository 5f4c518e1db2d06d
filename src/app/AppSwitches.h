#pragma once

#include <string>
#include <vector>

namespace orlith {

enum class TAppStart { Normal, Help, Stop, Usage, Version, Wrong };

struct TAppSwitches {
    TAppStart Start = TAppStart::Normal;
    std::string Wrong;  // the argument that was not understood
};

// The first argument only, compared exactly: "/help", "/stop"; "--help" and "-h" print the
// usage, "--version" the version; anything else starting with "-" or "/" is a mistake worth
// saying; any other word starts the program as usual. Qt's own arguments ("-style",
// "-session", ...) are taken out by the application object before this is asked.
TAppSwitches ParseAppSwitches(const std::vector<std::string>& arguments);

inline constexpr const char* kAppUsage =
    "Usage: orlith [/help | /stop | --version] [Qt's options, e.g. -style NAME]\n"
    "Watches directories on FTP servers and tells you when items there change.\n"
    "  /help   open the help pages and end\n"
    "  /stop   end the running Orlith\n"
    "  --version  print the version and end\n"
    "orlithctl is the command-line front end; see 'orlithctl --help'.\n";

}  // namespace orlith
