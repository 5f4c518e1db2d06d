#pragma once

#include <iosfwd>
#include <memory>

#include "alerts/AlertCenter.h"
#include "core/MainView.h"
#include "engine/Orlith.h"
#include "platform/MediaPlayer.h"

namespace orlith {

// The alerts of orlithctl check and watch: the alert program runs, the sound plays on the
// default audio output, the balloon is printed as lines on err.
class TCliAlerts {
public:
    TCliAlerts(TOrlith& engine, std::ostream& err);
    ~TCliAlerts();
    TCliAlerts(const TCliAlerts&) = delete;
    TCliAlerts& operator=(const TCliAlerts&) = delete;

    TAlertActions& Actions() { return *Center; }
    // Lets an alert sound play to its end before the program leaves: runs the event loop
    // while it plays, for at most maxSeconds; stop (a signal) cuts it short.
    void WaitForSound(int maxSeconds, const bool& stop);

private:
    class TBalloonPrinter;
    class TDeferredPlayer;

    std::unique_ptr<TBalloonPrinter> Balloons;
    std::unique_ptr<TDeferredPlayer> Player;
    std::unique_ptr<TAlertCenter> Center;
};

}  // namespace orlith
