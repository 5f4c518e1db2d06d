#pragma once

#include <string>

namespace orlith {

// Major and minor number of the program ("0.1"), as the About box, the splash and the
// HTML report show it.
std::string GetProgramVersion();

}  // namespace orlith
