#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/Orlith.h"

namespace orlith {

// Runs one check of the connection at index and prints its status text and counts on out,
// alerts on err. Exit code 0 when the outcome is OK.
int RunCheckNow(TOrlith& engine, std::int32_t index, std::ostream& out, std::ostream& err);

// The scheduled cycle, headless, until SIGINT or SIGTERM; one line per finished check.
int RunWatch(TOrlith& engine, std::int32_t intervalMinutes, std::ostream& out, std::ostream& err);

}  // namespace orlith
