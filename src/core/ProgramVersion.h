#pragma once

#include <string>
#include <string_view>

namespace orlith {

// Major and minor number of the program ("0.1"), as the About box, the splash and the
// HTML report show it.
std::string GetProgramVersion();
// What "--version" prints for a program of Orlith: its name and that same version.
std::string ProgramVersionLine(std::string_view program);

}  // namespace orlith
