#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CheckTypes.h"

namespace orlith {

// One argument in double quotes by the Windows command-line rules: every double quote
// gets a backslash, and every run of backslashes before a double quote or before the
// closing quote is doubled, so SplitCommandLine gives the text back unchanged.
std::string QuoteCommandLineArgument(const std::string& text);

// The alert program's parameter text: this check's counts and the connection's stored
// outcome, e.g. /Added=2 /Modified=0 /Deleted=1 /ErrorCode="0" /ErrorText="OK."
std::string AlertProgramParameters(const TCheckCounts& counts, std::uint8_t errorCode,
                                   const std::string& errorText);

// A command-line text split into arguments by the Windows rules (every argument parsed
// alike, as the parameters after the program's name are):
// - blanks and tabs separate arguments outside double quotes;
// - 2n backslashes and a double quote give n backslashes, the quote opens or closes a
//   quoted part; 2n+1 backslashes and a double quote give n backslashes and a literal quote;
// - backslashes before anything else are literal;
// - inside a quoted part, two double quotes give one literal quote and the part goes on
//   (the rule of the runtime libraries since 2008).
std::vector<std::string> SplitCommandLine(const std::string& text);

// Starts program with the parameter text split into arguments; a document opens with the
// desktop's default application. Nothing is reported: a missing or empty program is
// passed over. The program's environment names the connection (ORLITH_CONNECTION) and the
// file of the check's events (ORLITH_EVENTS), which is removed once the program has ended
// or a minute has passed; either is left out when empty.
void LaunchAlertProgram(const std::string& program, const std::string& parameters,
                        const std::string& connectionName = {}, const std::string& eventsFile = {});

}  // namespace orlith
