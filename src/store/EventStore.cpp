#include "store/EventStore.h"

#include "core/Crypt32.h"
#include "platform/FileEntries.h"
#include "store/EventAppend.h"
#include "store/EventCommit.h"
#include "store/EventDayReader.h"

namespace orlith {
namespace {

constexpr std::uint64_t kEventsBetweenMessages = 100;

// Where the pending pair of the latest check stands.
enum class TPendingStage {
    None,
    Open,          // the check is appending to it
    Finished,      // complete and closed, waiting for CommitAfterCheck
    Committed,     // committed early by ShowEventDay
    CommitFailed,  // dropped by ShowEventDay's commit
};

}  // namespace

struct TEventStore::TState {
    // The check's appending.
    bool Appending = false;
    bool Opened = false;
    bool Failed = false;
    std::string Id;
    TDateTime CheckStart = 0;
    std::string TimeStamp;
    TEventAppend Append;

    TPendingStage Stage = TPendingStage::None;
    std::string PendingBase;
    TEventDayPaths PendingDay;
    std::optional<TPendingSnapshot> Snapshot;

    std::string ShownBase;
    TDateTime ShownDay = 0;
    TEventDayReader Shown;

    void CommitFinishedPair(TBusyFlags& busy) {
        TFlagGuard guard(busy.CommitInProgress);
        Stage = CommitPendingPair(PendingDay, Append.CommittedEnd(), Snapshot)
                    ? TPendingStage::Committed
                    : TPendingStage::CommitFailed;
        Snapshot.reset();
    }

    void DropSnapshot() {
        if (Snapshot) RemoveFile(Snapshot->Pending);
        Snapshot.reset();
    }
};

namespace {

bool Recover(TBusyFlags& busy, const std::function<bool()>& recover) {
    TFlagGuard guard(busy.CommitInProgress);
    return recover();
}

bool Recover(TBusyFlags& busy, const TEventDayPaths& day) {
    return Recover(busy, [&day] { return RecoverPendingPair(day); });
}

}  // namespace

TEventStore::TEventStore(TContext context)
    : Ctx(std::move(context)), State(std::make_unique<TState>()) {}

TEventStore::~TEventStore() {
    // A check cut short leaves nothing behind; a finished one is dropped by the next
    // check or reader of its day, as nobody was told it was committed.
    if (State->Appending && State->Opened) State->Append.Finish(false);
}

void TEventStore::BeginAppend(const std::string& id, TDateTime checkStart) {
    TState& s = *State;
    if (s.Appending) FinishAppend(false);
    if (s.Stage == TPendingStage::Finished) Recover(Ctx.Busy, s.PendingDay);
    s.DropSnapshot();
    s.Stage = TPendingStage::None;
    s.Appending = true;
    s.Opened = false;
    s.Failed = false;
    s.Id = id;
    s.CheckStart = checkStart;
}

bool TEventStore::Appending() const {
    return State->Appending;
}

TAppendResult TEventStore::AppendEvent(char status, std::string_view item, std::string_view size,
                                       std::string_view date) {
    TState& s = *State;
    if (!s.Appending || s.Failed) return TAppendResult::IOFailure;
    if (!s.Opened) {
        s.Opened = true;
        s.Failed = true;
        if (!ForceFolder(Ctx.Folders.EventsFolder, "", Ctx.Dialog)) return TAppendResult::IOFailure;
        const std::string base = EventFileBaseName(s.Id, Ctx.Clock.Now());
        if (base.empty()) return TAppendResult::IOFailure;
        s.PendingBase = base;
        s.PendingDay = TEventDayPaths::Of(Ctx.Folders.EventsFolder, base);
        s.Stage = TPendingStage::Open;
        // Whatever an earlier run left of this day is settled before it is copied.
        if (!Recover(Ctx.Busy, s.PendingDay)) return TAppendResult::IOFailure;
        if (!s.Append.Open(s.PendingDay)) return TAppendResult::IOFailure;
        s.TimeStamp = EventTimeStampText(s.CheckStart);
        s.Failed = false;
    }
    if (s.Append.EventsInDay() >= kMaxEventsPerDayFile) return TAppendResult::DayFull;
    if (s.Append.AppendedCount() % kEventsBetweenMessages == 0) Ctx.Pump.ProcessMessages();

    const TAppendResult result = s.Append.Add(
        Scramble(EventRecordText(s.TimeStamp, status, item, size, date), Ctx.ScramblingKey));
    if (result == TAppendResult::IOFailure) s.Failed = true;
    return result;
}

bool TEventStore::FinishAppend(bool commit, std::optional<TPendingSnapshot> snapshot) {
    TState& s = *State;
    const bool snapshotGiven = snapshot.has_value();
    s.Snapshot = std::move(snapshot);
    if (!s.Appending) {
        s.DropSnapshot();
        return !snapshotGiven;
    }
    s.Appending = false;
    bool finished = false;
    if (s.Opened && s.Stage == TPendingStage::Open) {
        const bool keep = commit && !s.Failed;
        finished = s.Append.Finish(keep) && keep;
        s.Stage = finished ? TPendingStage::Finished : TPendingStage::None;
    }
    // A snapshot without a pair to ride with is not committed by anyone.
    if (!finished) s.DropSnapshot();
    // Without anything opened there was nothing to write; when opening stopped before the
    // pair was made, nothing of this check is on disk.
    if (!s.Opened) return !snapshotGiven;
    return !commit || finished;
}

bool TEventStore::CommitAfterCheck() {
    TState& s = *State;
    switch (s.Stage) {
        case TPendingStage::Open:
            return false;
        case TPendingStage::None:
            return true;
        case TPendingStage::Committed:
            s.Stage = TPendingStage::None;
            return true;
        case TPendingStage::CommitFailed:
            s.Stage = TPendingStage::None;
            return false;
        case TPendingStage::Finished:
            break;
    }
    // The day on show is closed, committed and read again.
    if (s.ShownBase == s.PendingBase) {
        ShowEventDay(s.ShownBase);
        Ctx.ShownDayReloaded();
    } else {
        s.CommitFinishedPair(Ctx.Busy);
    }
    const bool committed = s.Stage == TPendingStage::Committed;
    s.Stage = TPendingStage::None;
    return committed;
}

bool TEventStore::RecoverConnection(const std::string& id) {
    return Recover(Ctx.Busy,
                   [&] { return RecoverConnectionCommits(Ctx.Folders.EventsFolder, id); });
}

bool TEventStore::ShowEventDay(const std::string& base) {
    TState& s = *State;
    s.Shown.Close();
    const auto date = ParseEventFileBaseName(base);
    if (!date) return false;
    if (s.Stage == TPendingStage::Finished) s.CommitFinishedPair(Ctx.Busy);
    const TEventDayPaths day = TEventDayPaths::Of(Ctx.Folders.EventsFolder, base);
    // The pair of a check still appending is that check's own, not a leftover.
    if (!(s.Stage == TPendingStage::Open && base == s.PendingBase)) Recover(Ctx.Busy, day);
    s.ShownBase = base;
    s.ShownDay = EncodeDateTime(*date);
    s.Shown.Open(day);
    return true;
}

void TEventStore::CloseShownDay() {
    State->Shown.Close();
    State->ShownBase.clear();
    State->ShownDay = 0;
}

const std::string& TEventStore::ShownDayBaseName() const {
    return State->ShownBase;
}

TDateTime TEventStore::ShownDay() const {
    return State->ShownDay;
}

std::uint32_t TEventStore::ShownDayCount() const {
    return State->Shown.Count();
}

bool TEventStore::ReadDayEvent(std::uint32_t record, std::string& text) {
    text.clear();
    std::string stored;
    if (!State->Shown.ReadStored(record, stored)) return false;
    text = Unscramble(stored, Ctx.ScramblingKey);
    return true;
}

}  // namespace orlith
