#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace orlith {

inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;
inline constexpr int kExitUsage = 2;

// orlithctl's commands; args excludes the program name. Passwords come from in.
int RunOrlithctl(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                 std::ostream& err);

}  // namespace orlith
