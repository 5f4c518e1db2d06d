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

// The merge with its events appended to the connection's pending day files, then
// finished; counts are only given out once the events are safely written.
TCompareOutcome CompareSnapshots(const TTextLines& oldSnapshot, const TTextLines& newSnapshot,
                                 const TCheckContext& context, TEventStore& events,
                                 const std::string& id, TDateTime checkStart, TCheckCounts& counts,
                                 const std::function<void()>& pump);

// A check's listing turned into a snapshot, compared with the stored one, its changes
// appended as events; at the check's end the events are committed before the new
// snapshot replaces the old, so a crash in between reports the changes again rather
// than losing them.
class TSnapshotPipeline : public TSnapshotStep {
public:
    struct TContext {
        const TConnectionTable& Table;
        const TFormatSettings& Format;
        TSignatureFile& Signatures;
        TEventStore& Events;
        TMessagePump& Pump;
        const TClock& Clock;
    };

    explicit TSnapshotPipeline(TContext context) : Ctx(context) {}

    TCompareOutcome ParseAndCompare(const TCheckContext& context, std::int32_t connection,
                                    TDateTime checkStart, TTextLines& listing,
                                    TCheckCounts& counts) override;
    void CommitAfterCheck() override;

private:
    TContext Ctx;
    std::string PendingID;
    std::optional<std::string> PendingSnapshot;
};

}  // namespace orlith
