#pragma once

#include <QObject>
#include <cstdint>
#include <memory>

#include "platform/MediaPlayer.h"

class QAudioOutput;
class QMediaPlayer;

namespace orlith {

// TMediaPlayer over Qt Multimedia, playing to the system's default audio output. Needs a
// Qt application object; without an audio device a sound ends at once.
class TQtMediaPlayer final : public TMediaPlayer {
public:
    TQtMediaPlayer();
    ~TQtMediaPlayer() override;
    TQtMediaPlayer(const TQtMediaPlayer&) = delete;
    TQtMediaPlayer& operator=(const TQtMediaPlayer&) = delete;

    bool Open(const std::filesystem::path& file) override;
    bool Play(std::function<void()> onEnd) override;
    void Stop() override;
    void Close() override;
    bool IsOpen() const override { return Opened; }
    bool IsPlaying() const override { return Playing; }
    bool CouldNotPlay() const override { return Failed; }

private:
    void MakePlayer();
    // Posts the end of the current playing to the event loop.
    void PlaybackEnded(bool failed);

    QObject Anchor;  // receives the player's signals and the posted notices
    // Made by the first Open.
    std::unique_ptr<QAudioOutput> Output;
    std::unique_ptr<QMediaPlayer> Player;
    bool Opened = false;
    bool Playing = false;
    bool EndPosted = false;
    bool Failed = false;
    // Counts playings and stops, so a notice that a stop or close overtook is dropped.
    std::uint64_t Playback = 0;
    std::function<void()> OnEnd;
};

}  // namespace orlith
