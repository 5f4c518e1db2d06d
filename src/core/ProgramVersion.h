#pragma once

#include <string>

namespace orlith {

// Major and minor number of the program ("0.1"), as the About box, the splash and the
// HTML report show it.
std::string GetProgramVersion();
// The product's home page as the build names it; empty when it names none.
std::string ProgramHomePage();

}  // namespace orlith
