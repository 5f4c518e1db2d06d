#pragma once

#include <string>

namespace orlith {

// The operating system's text for an error number, as shown after "Reason: ".
std::string SystemErrorText(int errorNumber);

}  // namespace orlith
