#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "cli/CliArguments.h"
#include "engine/Orlith.h"

namespace orlith {

// orlithctl events: one day's events of connection index through the export builders,
// as --format, --columns, --date and --output ask (--output - is standard output).
// Standard output gets LF line ends; a file gets the export's own CR LF. Returns the exit
// status.
int PrintDayEvents(TOrlith& engine, std::int32_t index, const TArguments& options,
                   std::ostream& out, std::ostream& err);

// orlithctl import: the bulk import with its summary on out and each rejected line's
// reasons on err; "-" reads standard input, its list files named in the current folder.
// 0 when every line was imported.
int ImportConnectionFile(TOrlith& engine, const std::string& file, std::ostream& out,
                         std::ostream& err);

// orlithctl export-connections: every connection as a line of the import file, its list
// files beside it (for "-", standard output, in the current folder), passwords only when
// asked for, and the file then readable by its owner only. Throws TRefused when a file
// cannot be written or a connection cannot be carried by a line.
void ExportConnectionFile(const TOrlith& engine, const std::string& file, bool withPasswords,
                          std::ostream& out);

}  // namespace orlith
