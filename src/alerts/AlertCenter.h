#pragma once

#include <string>

#include "alerts/AlertSound.h"
#include "core/AlertActions.h"
#include "core/ConnectionTable.h"
#include "core/MainView.h"
#include "platform/MediaPlayer.h"

namespace orlith {

// What an alert really does: the sound on the alert player, the balloon through the main
// view, the connection's alert program. Reads the connection, the default sound file and
// the sound switch at the moment of each alert. Failures stay silent.
class TAlertCenter final : public TAlertActions {
public:
    TAlertCenter(const TConnectionTable& table, const std::string& defaultSoundFile,
                 const bool& soundEnabled, TMainView& view, TMediaPlayer& alertPlayer);
    // The sound settings are read at every alert, so temporaries would dangle.
    TAlertCenter(const TConnectionTable&, std::string&&, const bool&, TMainView&,
                 TMediaPlayer&) = delete;
    TAlertCenter(const TConnectionTable&, const std::string&, bool&&, TMainView&,
                 TMediaPlayer&) = delete;

    void StopSound() override;
    void PlayAlertSound(const TAlert& alert) override;
    void ShowAlertBalloon(const TAlert& alert) override;
    void LaunchAlertProgram(const TAlert& alert) override;

    const TAlertSound& Sound() const { return AlertSound; }

private:
    const TDb* Connection(const TAlert& alert) const;

    const TConnectionTable& Table;
    const std::string& DefaultSoundFile;
    const bool& SoundEnabled;
    TMainView& View;
    TAlertSound AlertSound;
};

}  // namespace orlith
