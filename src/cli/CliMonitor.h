#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/Orlith.h"

namespace orlith {

// How much a check says on standard output: quiet prints nothing there (the exit status
// tells), verbose also prints the status texts it passes through on the error stream.
enum class TVerbosity { Quiet, Normal, Verbose };

struct TCheckOutput {
    TVerbosity Verbosity = TVerbosity::Normal;
    bool Json = false;  // the outcome as one JSON document instead of a tab-separated line
};

// Runs one check of the connection at index and prints its status text and counts on out,
// alerts on err. Exit code 0 when the outcome is OK.
int RunCheckNow(TOrlith& engine, std::int32_t index, const TCheckOutput& output, std::ostream& out,
                std::ostream& err);

// The scheduled cycle, headless, until SIGINT or SIGTERM; one line per finished check.
int RunWatch(TOrlith& engine, std::int32_t intervalMinutes, TVerbosity verbosity, std::ostream& out,
             std::ostream& err);

}  // namespace orlith
