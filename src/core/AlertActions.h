#pragma once

#include <cstdint>
#include <string>

#include "core/CheckTypes.h"

namespace orlith {

// What an alert does beyond the status message: sound, balloon, program.
struct TAlert {
    std::int32_t Connection = -1;
    TCheckCounts Counts;
    TCompareOutcome CompareOutcome = coUnchanged;
    TErrorAlert ErrorAlert = eaNone;
    // The check's events as a tab-delimited file for the alert program, which removes it
    // once the program has ended; empty when there is none.
    std::string EventsFile = {};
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
