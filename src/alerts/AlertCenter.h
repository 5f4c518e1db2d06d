#pragma once

#include "alerts/AlertSound.h"
#include "core/AlertActions.h"
#include "core/ConnectionTable.h"
#include "core/MainView.h"
#include "platform/MediaPlayer.h"
#include "store/Preferences.h"

namespace orlith {

// What an alert really does: the sound on the alert player, the balloon through the main
// view, the connection's alert program. Reads the connection, the default sound and the
// sound switch at the moment of each alert. Failures stay silent.
class TAlertCenter final : public TAlertActions {
public:
    TAlertCenter(const TConnectionTable& table, const TPreferences& preferences,
                 const bool& soundEnabled, TMainView& view, TMediaPlayer& alertPlayer);

    void StopSound() override;
    void PlayAlertSound(const TAlert& alert) override;
    void ShowAlertBalloon(const TAlert& alert) override;
    void LaunchAlertProgram(const TAlert& alert) override;

    const TAlertSound& Sound() const { return AlertSound; }

private:
    const TDb* Connection(const TAlert& alert) const;

    const TConnectionTable& Table;
    const TPreferences& Preferences;
    const bool& SoundEnabled;
    TMainView& View;
    TAlertSound AlertSound;
};

}  // namespace orlith
