#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "engine/Orlith.h"

namespace orlith {

// orlithctl show: every setting of SelectedConnection that set takes, one FIELD=VALUE a line
// in the settings panel's order, each value as VisibleText writes it, so that the lines
// (edited or not) read back through set --from.
void PrintConnectionSettings(const TOrlith& engine, std::ostream& out);

// The assignments of lines as show writes them, from file or, for "-", from in: blank lines
// and lines starting with # are skipped. Throws TRefused for a file that cannot be read or
// is larger than any set of settings, TUsageError for a line that is not FIELD=VALUE in
// VisibleText's form.
std::vector<std::string> ReadSettingLines(const std::string& file, std::istream& in);

}  // namespace orlith
