#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/TextLines.h"
#include "scan/CheckContext.h"
#include "scan/CheckOutcome.h"

namespace orlith {

// Events a check wrote, by status.
struct TCheckCounts {
    std::int32_t Added = 0;
    std::int32_t Modified = 0;
    std::int32_t Deleted = 0;

    bool operator==(const TCheckCounts&) const = default;
};

// The parse, compare and event-writing part of a check, and the commit of its events.
// The listing may be consumed. The default treats every listing as unchanged.
class TSnapshotStep {
public:
    virtual ~TSnapshotStep() = default;
    virtual TCompareOutcome ParseAndCompare(const TCheckContext& /*context*/,
                                            std::int32_t /*connection*/, TDateTime /*checkStart*/,
                                            TTextLines& /*listing*/, TCheckCounts& /*counts*/) {
        return coUnchanged;
    }
    virtual void CommitAfterCheck() {}
};

// What an alert does beyond the status message: sound, balloon, program.
struct TAlert {
    std::int32_t Connection = -1;
    TCheckCounts Counts;
    TCompareOutcome CompareOutcome = coUnchanged;
    TErrorAlert ErrorAlert = eaNone;
};

class TAlertActions {
public:
    virtual ~TAlertActions() = default;
    virtual void StopSound() {}
    virtual void PlayAlertSound(const TAlert& /*alert*/) {}
    virtual void ShowAlertBalloon(const TAlert& /*alert*/) {}
    virtual void LaunchAlertProgram(const TAlert& /*alert*/) {}
};

}  // namespace orlith
