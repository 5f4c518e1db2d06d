#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orlith {

// One command of orlithctl: its name, its options (blank-separated long names, those that
// take a value ending in "=") and the usage text --help prints. The man page and the shell
// completions are made from these.
struct TCommandUsage {
    std::string_view Command;
    std::string_view Options;
    std::string_view Text;
};

std::span<const TCommandUsage> CommandUsages();
// The words an option takes (blank-separated), or nothing for an option of free value.
std::string_view OptionChoices(std::string_view option);
// True when the command's first argument names a connection.
bool TakesConnectionName(const TCommandUsage& command);

// Every command's usage under one heading, for orlithctl --help.
std::string FullUsage();
// One command's usage, for orlithctl COMMAND --help; none for an unknown command.
std::optional<std::string> CommandUsage(std::string_view command);

}  // namespace orlith
