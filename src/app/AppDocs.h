#pragma once

#include <string>

namespace orlith {

// Made at build time from orlith's switch table, so that they say what --help says.
// The manual page orlith(1), in roff.
std::string OrlithManPage();
// Completion of the switches for bash.
std::string OrlithBashCompletion();

}  // namespace orlith
