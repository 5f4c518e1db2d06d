#pragma once

#include <QObject>
#include <filesystem>
#include <optional>
#include <string>

#include "core/MainView.h"
#include "platform/MediaPlayer.h"

namespace orlith {

// The file an alert plays: the connection's sound when that file exists, else the
// default sound when it exists, else none.
std::optional<std::filesystem::path> AlertSoundSource(const std::string& notifySound,
                                                      const std::string& defaultSoundFile);

// Where the alert sound is copied before it plays: the system's temporary folder,
// "Orlith_Alert" and the source's extension. Empty when there is no temporary folder.
std::filesystem::path AlertSoundCopyPath(const std::filesystem::path& source);

// The alert player: plays a copy of the sound, so the user may replace or delete the
// file meanwhile, and never cuts a running alert sound short.
class TAlertSound {
public:
    TAlertSound(TMediaPlayer& player, TMainView& view) : Player(player), View(view) {}
    // Stops the sound and removes its copy.
    ~TAlertSound();
    TAlertSound(const TAlertSound&) = delete;
    TAlertSound& operator=(const TAlertSound&) = delete;

    // Nothing when sound is off or an alert sound plays; a missing file or a failed copy
    // plays nothing either, silently. At the end of the sound the player is closed, the
    // copy deleted and the status text emptied; a sound that could not play (no audio
    // device) empties no status text.
    void Play(const std::string& notifySound, const std::string& defaultSoundFile,
              bool soundEnabled);
    // Stops a playing alert sound; the player is closed and the copy deleted at once.
    void Stop();
    bool IsPlaying() const { return Player.IsOpen() && Player.IsPlaying(); }
    // The copy that plays or played last; empty before the first and after a failed copy.
    const std::filesystem::path& File() const { return AlertFile; }

private:
    void CloseAndDeleteCopy();

    TMediaPlayer& Player;
    TMainView& View;
    std::filesystem::path AlertFile;
};

// The test button of the connection settings and of the program options: plays the file
// itself, not a copy, and is not silenced by the sound switch. Whoever shows a play button
// listens to PlaybackEnded while it is shown.
class TTestSound : public QObject {
    Q_OBJECT

public:
    explicit TTestSound(TMediaPlayer& player) : Player(player) {}
    ~TTestSound() override { Player.Close(); }
    TTestSound(const TTestSound&) = delete;
    TTestSound& operator=(const TTestSound&) = delete;

    // A click (a double click counts as one more): stops a playing test sound, else plays
    // fieldText when that file exists, else the default sound when it exists. True when
    // a sound started. The click's own button is redrawn by its caller: a stop here sends
    // no PlaybackEnded.
    bool Toggle(const std::string& fieldText, const std::string& defaultSoundFile);
    // True when a sound was playing; the player is closed and PlaybackEnded sent, so
    // every play button shows Play again.
    bool Stop();
    bool IsPlaying() const { return Player.IsOpen() && Player.IsPlaying(); }

signals:
    // The test sound has played to its end, or was stopped from elsewhere than its button.
    void PlaybackEnded();

private:
    TMediaPlayer& Player;
};

}  // namespace orlith
