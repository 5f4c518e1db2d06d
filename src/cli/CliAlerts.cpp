/*
 * Adapts the alert center to the command line. The balloon becomes lines printed on the error
 * stream, and the media player opens Qt's player only on the first Open or Play. TCliAlerts owns
 * the printer, the player and the center, which are made in that order because the center takes
 * references to the first two. WaitForSound keeps Qt's event loop running so that a sound already
 * started can play to its end.
 */
#include "cli/CliAlerts.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <ostream>

#include "cli/VisibleText.h"
#include "platform/QtMediaPlayer.h"

namespace orlith {

class TCliAlerts::TBalloonPrinter final : public TMainView {
public:
    explicit TBalloonPrinter(std::ostream& err) : Err(err) {}

    // The title goes on one line, then each '\r'-separated part of the text on a line of its own;
    // the balloon kind is ignored.
    void ShowBalloon(const std::string& title, const std::string& text, TBalloonKind) override {
        Err << VisibleText(title) << '\n';
        // The text's lines stay lines; within them, server text is shown escaped.
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find('\r', start), text.size());
            Err << VisibleText(std::string_view(text).substr(start, end - start)) << '\n';
            start = end + 1;
        }
        // Flushed, so that the lines appear at once even when err is buffered.
        Err.flush();
    }

private:
    std::ostream& Err;
};

// Starts the sound system only for the first alert sound: most checks play none, and
// opening the audio output costs a noticeable part of a short check.
class TCliAlerts::TDeferredPlayer final : public TMediaPlayer {
public:
    bool Open(const std::filesystem::path& file) override { return Real().Open(file); }
    bool Play(std::function<void()> onEnd) override { return Real().Play(std::move(onEnd)); }
    // Stop and Close do nothing before the first Open or Play, so they never start the sound
    // system.
    void Stop() override {
        if (Player) Player->Stop();
    }
    void Close() override {
        if (Player) Player->Close();
    }
    // Both queries report false while no player has been made.
    bool IsOpen() const override { return Player && Player->IsOpen(); }
    bool IsPlaying() const override { return Player && Player->IsPlaying(); }

private:
    TMediaPlayer& Real() {
        if (!Player) Player = std::make_unique<TQtMediaPlayer>();
        return *Player;
    }

    std::unique_ptr<TQtMediaPlayer> Player;
};

TCliAlerts::TCliAlerts(TOrlith& engine, std::ostream& err)
    : Balloons(std::make_unique<TBalloonPrinter>(err)),
      Player(std::make_unique<TDeferredPlayer>()),
      Center(std::make_unique<TAlertCenter>(engine.Table(), engine.Preferences().DefaultSoundFile,
                                            engine.State().SoundEnabled, *Balloons, *Player)) {}

TCliAlerts::~TCliAlerts() = default;

void TCliAlerts::WaitForSound(int maxSeconds, const bool& stop) {
    const QDeadlineTimer deadline{std::chrono::seconds(maxSeconds)};
    // Finished when nothing plays, when stop is set or when the deadline has passed; stop is read
    // through the reference, so a change made by a signal handler is seen at the next poll.
    const auto done = [&] { return !Center->Sound().IsPlaying() || stop || deadline.hasExpired(); };
    // No event loop is started when no sound is playing.
    if (done()) return;
    QEventLoop loop;
    QTimer poll;
    poll.callOnTimeout([&] {
        if (done()) loop.quit();
    });
    // Polls every 50 ms, so the end of the sound or a stop is noticed within that time.
    poll.start(50);
    loop.exec();
}

}  // namespace orlith
