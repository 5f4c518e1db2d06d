#pragma once

#include <string>

namespace orlith {

// Made at build time from orlithctl's command table, so that they say what --help says.
// The manual page orlithctl(1), in roff.
std::string OrlithctlManPage();
// Completion of commands, options, the choices of options and connection names (through
// "orlithctl list --names") for bash, zsh and fish.
std::string BashCompletion();
std::string ZshCompletion();
std::string FishCompletion();

}  // namespace orlith
