#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/AlertActions.h"
#include "core/DateTime.h"
#include "scan/CheckSteps.h"

namespace orlith {

class TOrlith;

// Hands a check's events to its alert program: the program starts once the events are
// committed, with a tab-delimited file of them. The other alerts go to the front end's
// alerts at once, and the snapshot steps to the engine's pipeline.
class TCheckEventsForAlerts final : public TAlertActions, public TSnapshotStep {
public:
    TCheckEventsForAlerts(TOrlith& engine, TAlertActions& alerts, TSnapshotStep& snapshots)
        : Engine(engine), Alerts(alerts), Snapshots(snapshots) {}

    void StopSound() override { Alerts.StopSound(); }
    void PlayAlertSound(const TAlert& alert) override { Alerts.PlayAlertSound(alert); }
    void ShowAlertBalloon(const TAlert& alert) override { Alerts.ShowAlertBalloon(alert); }
    // Kept until CommitAfterCheck.
    void LaunchAlertProgram(const TAlert& alert) override { Pending = alert; }

    // Notes how many events the day held before the check.
    TCompareOutcome ParseAndCompare(const TCheckContext& context, std::int32_t connection,
                                    TDateTime checkStart, TTextLines& listing,
                                    const std::vector<std::string>& unread,
                                    TCheckCounts& counts) override;
    // Commits, then starts the alert program kept, if any.
    void CommitAfterCheck() override;

private:
    // The day's file base name of the connection, as the event store names it now.
    std::string DayBase(std::int32_t connection) const;
    std::uint32_t DayRecords(const std::string& base) const;
    // The check's events in a new file of the temporary folder; empty when none could be
    // written.
    std::string WriteEventsFile(std::int32_t connection);

    TOrlith& Engine;
    TAlertActions& Alerts;
    TSnapshotStep& Snapshots;
    std::optional<TAlert> Pending;
    // Where the check appended, and how many records were there before.
    std::optional<std::string> Base;
    std::uint32_t RecordsBefore = 0;
};

}  // namespace orlith
