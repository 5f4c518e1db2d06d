#pragma once

#include <filesystem>
#include <functional>

namespace orlith {

// One sound file at a time: open, play with a notice at its end, stop, close, and the
// mode. Everything runs on the main thread, the end notice too, from the event loop and
// never from within a call to the player.
class TMediaPlayer {
public:
    virtual ~TMediaPlayer() = default;

    // Closes what was open; false when the file cannot be opened.
    virtual bool Open(const std::filesystem::path& file) = 0;
    // Plays the open file from its start; onEnd runs once when it has played to its end
    // or could not be played (no audio device, not a sound), not after Stop or Close.
    // IsPlaying holds until just before onEnd runs. False when nothing is open.
    virtual bool Play(std::function<void()> onEnd) = 0;
    virtual void Stop() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool IsPlaying() const = 0;
    // For onEnd: the playing ended because the file could not be played, not at its end.
    virtual bool CouldNotPlay() const { return false; }
};

// For a front end without sound output (orlithctl): nothing opens, so nothing plays.
class TSilentMediaPlayer final : public TMediaPlayer {
public:
    bool Open(const std::filesystem::path& /*file*/) override { return false; }
    bool Play(std::function<void()> /*onEnd*/) override { return false; }
    void Stop() override {}
    void Close() override {}
    bool IsOpen() const override { return false; }
    bool IsPlaying() const override { return false; }
};

}  // namespace orlith
