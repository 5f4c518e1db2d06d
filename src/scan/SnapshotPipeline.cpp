#include "scan/SnapshotPipeline.h"

#include "platform/FileEntries.h"
#include "platform/MemoryPages.h"
#include "scan/ChangeDetection.h"
#include "scan/ListingParser.h"
#include "scan/SftpWalk.h"
#include "store/ConnectionFiles.h"

namespace orlith {

TCompareOutcome CompareSnapshots(const TTextLines& oldSnapshot, const TTextLines& newSnapshot,
                                 const TCheckContext& context, TEventStore& events,
                                 const std::string& id, TDateTime checkStart, TCheckCounts& counts,
                                 const std::function<void()>& pump,
                                 const TWritePendingSnapshot& writeSnapshot) {
    events.BeginAppend(id, checkStart);
    // The events found are committed together with the snapshot they lead to.
    const auto finishWithSnapshot = [&events, &writeSnapshot] {
        auto snapshot = writeSnapshot();
        if (!snapshot) {
            events.FinishAppend(false);
            return false;
        }
        return events.FinishAppend(true, std::move(snapshot));
    };
    TCheckCounts merged;
    const auto emit = [&events](char status, const TSnapshotEntry& entry) {
        return events.AppendEvent(status, entry.Key, entry.Size, entry.Date);
    };
    switch (MergeSnapshots(oldSnapshot, newSnapshot, context, emit, merged, pump)) {
        case TMergeResult::NoneWritten:
            events.FinishAppend(true);
            return coUnchanged;
        case TMergeResult::Written:
            if (!finishWithSnapshot()) return coIOError;
            counts = merged;
            return coChanged;
        case TMergeResult::LimitReached:
            if (!finishWithSnapshot()) return coIOError;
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
                                                   TTextLines& listing,
                                                   const std::vector<std::string>& unread,
                                                   TCheckCounts& counts) {
    PendingSnapshot.reset();
    SnapshotCarried = false;
    const auto pump = [this] { Ctx.Pump.ProcessMessages(); };
    TTextLines newSnapshot;
    // The lines read go back to the system as the snapshot grows: a large listing and its
    // snapshot are never both held whole. The listing is not read again.
    const auto releaseRead = [&listing](std::size_t lines) {
        if (lines == 0) return;
        const std::string_view first = listing[0];
        const std::string_view next = listing[lines];
        ReleasePages(const_cast<char*>(first.data()), const_cast<char*>(next.data()));
    };
    // An SFTP walk writes snapshot lines itself: no listing text to read.
    const TSnapshotBuild built =
        context.Protocol == prSftp
            ? AdoptSftpSnapshot(listing, Ctx.Format.DecimalSeparator, newSnapshot)
            : BuildSnapshot(listing, DecodeDateTime(Ctx.Clock.Now()), Ctx.Format.DecimalSeparator,
                            newSnapshot, pump, releaseRead);
    listing.Clear();  // a large listing is not needed any more
    // Either way the stored snapshot stays as it is.
    if (built == TSnapshotBuild::UnknownStructure) return coUnknownStructure;
    if (built == TSnapshotBuild::TooLarge) return coListingTooLarge;
    newSnapshot.SortOrdinal();

    const std::string id = Ctx.Table.GetConnectionID(connection);
    FinishInterruptedCommits(id);
    std::string stored;
    TCompareOutcome outcome = coUnchanged;
    const auto read = Ctx.Signatures.ReadSignatureFile(id, stored);
    // What stands where the snapshot belongs is the user's to look at, not to overwrite.
    if (read == TSignatureFile::TRead::Failed) return coIOError;
    if (read == TSignatureFile::TRead::TooLarge) return coStoredSnapshotTooLarge;
    if (read == TSignatureFile::TRead::Read || context.InitialAdd) {
        // Stored as joined below: a name's own CR or LF never ends its line.
        const TTextLines oldSnapshot = TTextLines::SplitAt(std::move(stored), "\r\n");
        if (!unread.empty() && !KeepUnreadDirectories(oldSnapshot, unread, newSnapshot))
            return coListingTooLarge;
        const auto writeSnapshot = [this, &id, &newSnapshot] {
            auto snapshot = Ctx.Signatures.WritePendingSignature(id, newSnapshot);
            SnapshotCarried = snapshot.has_value();
            return snapshot;
        };
        outcome = CompareSnapshots(oldSnapshot, newSnapshot, context, Ctx.Events, id, checkStart,
                                   counts, pump, writeSnapshot);
    }
    // Without its events written, the old snapshot stays so the changes come again.
    if (outcome == coInvalidSignature || outcome == coIOError) return outcome;
    if (!SnapshotCarried) {
        PendingID = id;
        PendingSnapshot = std::move(newSnapshot);
    }
    return outcome;
}

// A pending snapshot is there from before its commit until its rename: only then can a
// commit a crash cut short decide which snapshot is the stored one. Without a marker to
// name it, it is the remains of a commit that never happened.
void TSnapshotPipeline::FinishInterruptedCommits(const std::string& id) {
    const std::string pending = PendingSignatureFilePath(Ctx.Folders, id);
    if (!FileExists(pending)) return;
    if (Ctx.Events.RecoverConnection(id)) RemoveFile(pending);
}

void TSnapshotPipeline::CommitAfterCheck() {
    const bool eventsSafe = Ctx.Events.CommitAfterCheck();
    // Without its events committed, the old snapshot stays so the changes come again; a
    // snapshot carried by the commit is in place already.
    if (PendingSnapshot && eventsSafe) Ctx.Signatures.WriteSignature(PendingID, *PendingSnapshot);
    PendingSnapshot.reset();
    SnapshotCarried = false;
}

}  // namespace orlith
