#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/Clock.h"
#include "core/ConnectionTable.h"
#include "core/FormatSettings.h"
#include "core/MessagePump.h"
#include "scan/CheckSteps.h"
#include "scan/SignatureFile.h"
#include "store/EventStore.h"

namespace orlith {

using TWritePendingSnapshot = std::function<std::optional<TPendingSnapshot>()>;

// The merge with its events appended to the connection's pending day files, then
// finished together with the new snapshot that writeSnapshot places beside the old one;
// counts are only given out once the events are safely written.
TCompareOutcome CompareSnapshots(const TTextLines& oldSnapshot, const TTextLines& newSnapshot,
                                 const TCheckContext& context, TEventStore& events,
                                 const std::string& id, TDateTime checkStart, TCheckCounts& counts,
                                 const std::function<void()>& pump,
                                 const TWritePendingSnapshot& writeSnapshot);

// A check's listing turned into a snapshot, compared with the stored one, its changes
// appended as events; at the check's end one commit puts the events and the new snapshot
// in place, so a crash anywhere leaves each change recorded exactly once.
class TSnapshotPipeline : public TSnapshotStep {
public:
    struct TContext {
        const TConnectionTable& Table;
        const TFormatSettings& Format;
        TSignatureFile& Signatures;
        TEventStore& Events;
        TMessagePump& Pump;
        const TClock& Clock;
        const TDataFolders& Folders;
    };

    explicit TSnapshotPipeline(TContext context) : Ctx(context) {}

    TCompareOutcome ParseAndCompare(const TCheckContext& context, std::int32_t connection,
                                    TDateTime checkStart, TTextLines& listing,
                                    const std::vector<std::string>& unread,
                                    TCheckCounts& counts) override;
    void CommitAfterCheck() override;

private:
    void FinishInterruptedCommits(const std::string& id);

    TContext Ctx;
    std::string PendingID;
    std::optional<TTextLines> PendingSnapshot;
    bool SnapshotCarried = false;
};

}  // namespace orlith
