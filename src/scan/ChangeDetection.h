#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextLines.h"
#include "scan/CheckContext.h"
#include "scan/CheckOutcome.h"
#include "scan/CheckSteps.h"
#include "store/EventStore.h"

namespace orlith {

// One snapshot line cut at its first 0x08 and its first 0x09.
struct TSnapshotEntry {
    std::string_view Key;
    std::string_view Size;
    std::string_view Date;
};

bool SplitSnapshotLine(std::string_view line, TSnapshotEntry& entry);

// Whether changes of the key's kind are recorded at all.
bool KindEnabled(const TCheckContext& context, std::string_view key);

// The ignored directories and the extension filter.
bool ExcludedByFilters(const TCheckContext& context, std::string_view line);

enum class TMergeResult { NoneWritten, Written, MalformedLine, WriteFailure, LimitReached };

// Receives one change: status 'A', 'M' or 'D', the item's key, size and date texts.
using TEmitEvent = std::function<TAppendResult(char status, const TSnapshotEntry& entry)>;

// Adds to newSnapshot, then sorts it, the lines of oldSnapshot inside the unread
// directories (paths relative to the check's directory, as the walk gives them), so that
// what a directory held while it could not be read is neither reported gone nor new.
// False when the snapshot would grow past its bound.
bool KeepUnreadDirectories(const TTextLines& oldSnapshot, std::vector<std::string> unread,
                           TTextLines& newSnapshot);

// Walks both sorted snapshots side by side and emits every difference that the filters
// and alert switches let through.
TMergeResult MergeSnapshots(const TTextLines& oldSnapshot, const TTextLines& newSnapshot,
                            const TCheckContext& context, const TEmitEvent& emit,
                            TCheckCounts& counts, const std::function<void()>& pump);

}  // namespace orlith
