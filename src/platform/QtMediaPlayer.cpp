#include "platform/QtMediaPlayer.h"

// QAudioDevice before the multimedia headers that keep lists of it (Qt 6.4 needs it whole).
#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace orlith {

TQtMediaPlayer::TQtMediaPlayer() = default;

// The multimedia stack loads its back end and the sound server's client with the first
// player: a program that never sounds never pays for them.
void TQtMediaPlayer::MakePlayer() {
    if (Player) return;
    Output = std::make_unique<QAudioOutput>();
    Player = std::make_unique<QMediaPlayer>();
    Player->setAudioOutput(Output.get());
    QObject::connect(
        Player.get(), &QMediaPlayer::mediaStatusChanged, &Anchor,
        [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                PlaybackEnded(status == QMediaPlayer::InvalidMedia);
        });
    QObject::connect(Player.get(), &QMediaPlayer::errorOccurred, &Anchor,
                     [this](QMediaPlayer::Error error, const QString&) {
                         if (error != QMediaPlayer::NoError) PlaybackEnded(true);
                     });
}

TQtMediaPlayer::~TQtMediaPlayer() {
    Close();
}

bool TQtMediaPlayer::Open(const std::filesystem::path& file) {
    Close();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    MakePlayer();
    // The default output of now: a sound server may have come or gone since the last sound.
    Output->setDevice(QMediaDevices::defaultAudioOutput());
    Player->setSource(QUrl::fromLocalFile(QString::fromStdString(file.string())));
    Opened = true;
    return true;
}

bool TQtMediaPlayer::Play(std::function<void()> onEnd) {
    if (!Opened) return false;
    ++Playback;
    EndPosted = false;
    // Without an audio device Qt runs through the file and reports a normal end.
    Failed = Output->device().isNull();
    OnEnd = std::move(onEnd);
    Playing = true;
    Player->play();
    // A file found unplayable before this call sends no further signal.
    if (Player->mediaStatus() == QMediaPlayer::InvalidMedia ||
        Player->error() != QMediaPlayer::NoError)
        PlaybackEnded(true);
    return true;
}

void TQtMediaPlayer::Stop() {
    ++Playback;  // an end notice already posted is dropped
    EndPosted = false;
    OnEnd = nullptr;
    if (!Playing) return;
    Playing = false;
    Player->stop();
}

void TQtMediaPlayer::Close() {
    Stop();
    if (!Opened) return;
    Opened = false;
    Player->setSource(QUrl());
}

void TQtMediaPlayer::PlaybackEnded(bool failed) {
    if (!Playing || EndPosted) return;
    EndPosted = true;
    Failed = Failed || failed;
    // Posted, so the notice may close this player outside the player's own signal. The
    // mode stays "playing" until then: the end and its notice are one step for the caller.
    QMetaObject::invokeMethod(
        &Anchor,
        [this, playback = Playback] {
            if (playback != Playback) return;
            Playing = false;
            EndPosted = false;
            const std::function<void()> onEnd = std::move(OnEnd);
            OnEnd = nullptr;
            if (onEnd) onEnd();
        },
        Qt::QueuedConnection);
}

}  // namespace orlith
