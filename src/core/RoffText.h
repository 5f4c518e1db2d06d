#pragma once

#include <string>
#include <string_view>

namespace orlith {

// Text for a roff no-fill block of a manual page: backslashes and minus signs escaped, no
// line taken for a request.
std::string RoffLines(std::string_view text);

}  // namespace orlith
