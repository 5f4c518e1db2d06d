#pragma once

#include <iosfwd>

#include "core/CheckTypes.h"
#include "core/DateTime.h"
#include "engine/Orlith.h"

namespace orlith {

// orlithctl's --json documents: one document per command, objects with named fields, times
// in ISO 8601 with the local offset (null for never), counts as numbers. Text that is not
// UTF-8 shows U+FFFD where the bytes do not form a character.

// A local time as "2024-01-05T10:00:00+01:00"; an empty text for 0 (never).
std::string IsoDateTime(TDateTime time);

// list --json: an array of the connections.
void PrintConnectionsJson(const TOrlith& engine, std::ostream& out);
// show --json: SelectedConnection's name and its settings under the names set takes.
void PrintSettingsJson(const TOrlith& engine, std::ostream& out);
// events --json: an array of SelectedConnection's events of the day, each with its time,
// status, item kind, file name (with the remote directory, as the exports write it), size
// and file date; null for a value the record does not hold readably.
void PrintEventsJson(TOrlith& engine, TDateTime day, std::ostream& out);
// check --json: the connection's outcome and the check's counts.
void PrintOutcomeJson(const TDb& db, const TCheckCounts& counts, std::ostream& out);

}  // namespace orlith
