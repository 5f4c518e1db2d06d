#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orlith {

enum class TAppStart { Normal, Help, Stop, Usage, Version, Wrong };

struct TAppSwitches {
    TAppStart Start = TAppStart::Normal;
    std::string Wrong;  // the argument that was not understood
};

// One switch orlith takes as its first argument: its spellings, what it starts and the
// usage line's text. The usage, the manual page and the completion are made from these.
struct TAppSwitch {
    std::string_view Name;
    std::string_view Alias;  // empty when none
    TAppStart Start;
    std::string_view Help;
};

std::span<const TAppSwitch> AppSwitchTable();

// The first argument only, compared exactly with the table's spellings; anything else
// starting with "-" or "/" is a mistake worth saying; any other word starts the program as
// usual. Qt's own arguments ("-style", "-session", ...) are taken out by the application
// object before this is asked.
TAppSwitches ParseAppSwitches(const std::vector<std::string>& arguments);

// What --help prints.
std::string AppUsage();

}  // namespace orlith
