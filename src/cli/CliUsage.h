#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlith {

// Every command's usage under one heading, for orlithctl --help.
std::string FullUsage();
// One command's usage, for orlithctl COMMAND --help; none for an unknown command.
std::optional<std::string> CommandUsage(std::string_view command);

}  // namespace orlith
