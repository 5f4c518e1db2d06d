#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "store/EventDayFiles.h"

namespace orlith {

// A connection's new snapshot written beside its old one, renamed into place by the same
// commit as the events found by comparing with the old one: a crash leaves both or
// neither, so no change is lost or recorded twice.
struct TPendingSnapshot {
    std::string Pending;
    std::string Final;
    std::string Folder;
};

// Where a day's committed files end; a check's pending pair holds what it appends there.
struct TCommittedEnd {
    std::uint64_t IndexBytes = 0;
    std::uint64_t DataBytes = 0;
};

// Appends a finished pending pair to the day's files in place, and renames the snapshot,
// when given, into place. The commit is decided once the marker, which names the committed
// end, is on disk: from then on a crash at any instant is finished by RecoverPendingPair,
// which cuts the day's files back to that end and appends again. True when decided;
// otherwise the pending pair is deleted and the day's files are as before.
bool CommitPendingPair(const TEventDayPaths& day, const TCommittedEnd& end,
                       const std::optional<TPendingSnapshot>& snapshot);

// Brings a day to a committed state before anything reads or copies it: a marked commit
// is finished; pending files without a marker are the remains of a check that never
// finished and are deleted. False when the day could not be brought to that state.
bool RecoverPendingPair(const TEventDayPaths& day);

// Finishes every marked commit of the ID, on whatever day, so that its snapshot is the one
// its committed events were compared with. False when one could not be finished.
bool RecoverConnectionCommits(const std::string& eventsFolder, const std::string& id);

}  // namespace orlith
