#include "scan/SnapshotPipeline.h"

#include "scan/ChangeDetection.h"
#include "scan/ListingParser.h"

namespace orlith {

TCompareOutcome CompareSnapshots(const TTextLines& oldSnapshot, const TTextLines& newSnapshot,
                                 const TCheckContext& context, TEventStore& events,
                                 const std::string& id, TDateTime checkStart, TCheckCounts& counts,
                                 const std::function<void()>& pump) {
    events.BeginAppend(id, checkStart);
    TCheckCounts merged;
    const auto emit = [&events](char status, const TSnapshotEntry& entry) {
        return events.AppendEvent(status, entry.Key, entry.Size, entry.Date);
    };
    switch (MergeSnapshots(oldSnapshot, newSnapshot, context, emit, merged, pump)) {
        case TMergeResult::NoneWritten:
            events.FinishAppend(true);
            return coUnchanged;
        case TMergeResult::Written:
            if (!events.FinishAppend(true)) return coIOError;
            counts = merged;
            return coChanged;
        case TMergeResult::LimitReached:
            if (!events.FinishAppend(true)) return coIOError;
            counts = merged;
            return coEventLimit;
        case TMergeResult::MalformedLine:
            events.FinishAppend(false);
            return coInvalidSignature;
        case TMergeResult::WriteFailure:
            events.FinishAppend(false);
            return coIOError;
    }
    return coUnchanged;
}

TCompareOutcome TSnapshotPipeline::ParseAndCompare(const TCheckContext& context,
                                                   std::int32_t connection, TDateTime checkStart,
                                                   TTextLines& listing, TCheckCounts& counts) {
    PendingSnapshot.reset();
    const auto pump = [this] { Ctx.Pump.ProcessMessages(); };
    TTextLines newSnapshot;
    const bool parsed = BuildSnapshotLines(listing, DecodeDateTime(Ctx.Clock.Now()),
                                           Ctx.Format.DecimalSeparator, newSnapshot, pump);
    listing.Clear();  // a large listing is not needed any more
    if (!parsed) return coUnknownStructure;
    newSnapshot.SortOrdinal();

    const std::string id = Ctx.Table.GetConnectionID(connection);
    std::string stored;
    TCompareOutcome outcome = coUnchanged;
    if (Ctx.Signatures.ReadSignature(id, stored) || context.InitialAdd) {
        // Stored as joined below: a name's own CR or LF never ends its line.
        const TTextLines oldSnapshot = TTextLines::SplitAt(std::move(stored), "\r\n");
        outcome = CompareSnapshots(oldSnapshot, newSnapshot, context, Ctx.Events, id, checkStart,
                                   counts, pump);
    }
    if (outcome != coInvalidSignature) {
        PendingID = id;
        PendingSnapshot = newSnapshot.Joined("\r\n");
    }
    return outcome;
}

void TSnapshotPipeline::CommitAfterCheck() {
    const bool eventsSafe = Ctx.Events.CommitAfterCheck();
    // Without its events committed, the old snapshot stays so the changes come again.
    if (PendingSnapshot && eventsSafe) Ctx.Signatures.WriteSignature(PendingID, *PendingSnapshot);
    PendingSnapshot.reset();
}

}  // namespace orlith
