#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/BusyFlags.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/FormatSettings.h"
#include "core/MessageDialog.h"
#include "core/MessagePump.h"
#include "store/DataFolders.h"
#include "store/EventCommit.h"
#include "store/EventDayFiles.h"
#include "store/EventRecord.h"

namespace orlith {

inline constexpr std::uint32_t kMaxEventsPerDayFile = 1'000'000;

enum class TAppendResult { Appended = 0, IOFailure = 1, DayFull = 2 };

// The per-connection, per-day event files: a check appends to a pending copy of the
// day, which replaces the day's files only once complete; a reader reads one record
// with two index reads and one data read.
class TEventStore {
public:
    struct TContext {
        const TDataFolders& Folders;
        const std::string& ScramblingKey;
        TBusyFlags& Busy;
        TMessageDialog& Dialog;
        TMessagePump& Pump;
        const TClock& Clock;
        // A commit at a check's end read the day on show anew.
        std::function<void()> ShownDayReloaded = [] {};
    };

    explicit TEventStore(TContext context);
    ~TEventStore();

    // A check's appending: Begin, any number of AppendEvent, then FinishAppend.
    void BeginAppend(const std::string& id, TDateTime checkStart);
    TAppendResult AppendEvent(char status, std::string_view item, std::string_view size,
                              std::string_view date);
    // With a snapshot, written beside the old one, the same commit renames it into place;
    // it is deleted when the events are not kept. False when committing failed, or when a
    // snapshot was given but no events carry it.
    bool FinishAppend(bool commit, std::optional<TPendingSnapshot> snapshot = std::nullopt);
    bool Appending() const;

    // At the check's end: a finished pending pair replaces the day's files. True when
    // there was nothing to commit or the commit is durable (a crash from then on is
    // completed by the next reader or check of that day); false when the check's events
    // were dropped.
    bool CommitAfterCheck();

    // Finishes the ID's commits that a crash cut short, before its snapshot is read.
    bool RecoverConnection(const std::string& id);

    // The day on show, read record by record. False for a malformed base name, which
    // leaves the day on show closed but named as before; a day without readable files
    // is shown empty.
    bool ShowEventDay(const std::string& base);
    // No day on show any more, e.g. before its files are deleted.
    void CloseShownDay();
    const std::string& ShownDayBaseName() const;
    TDateTime ShownDay() const;
    std::uint32_t ShownDayCount() const;
    // Reads only: a caller that may run during a commit waits for CommitInProgress to
    // clear before it shows the day again.
    bool ReadDayEvent(std::uint32_t record, std::string& text);

private:
    struct TState;
    TContext Ctx;
    std::unique_ptr<TState> State;
};

}  // namespace orlith
