#pragma once

#include "store/EventDayFiles.h"

namespace orlith {

// Replaces the day's files with a finished pending pair. The commit is decided once the
// marker is on disk: from then on a crash at any instant is finished by
// RecoverPendingPair. True when decided; otherwise the pending pair is deleted and the
// day's files are as before.
bool CommitPendingPair(const TEventDayPaths& day);

// Brings a day to a committed state before anything reads or copies it: a marked commit
// is finished; pending files without a marker are the remains of a check that never
// finished and are deleted. False when the day could not be brought to that state.
bool RecoverPendingPair(const TEventDayPaths& day);

}  // namespace orlith
