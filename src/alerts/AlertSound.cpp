/*
 * Plays sound files for alerts and for the settings' test buttons. TAlertSound chooses the
 * connection's sound or the default one, copies it to a fixed name in the temporary folder and
 * plays the copy; the player is closed and the copy removed at the end of playback, on Stop and on
 * destruction. TTestSound plays the chosen file itself and reports the end through PlaybackEnded.
 */
#include "alerts/AlertSound.h"

namespace orlith {
namespace {

bool FileExists(const std::filesystem::path& path) {
    std::error_code ec;
    // The error_code overload keeps a failed status query from throwing; such a path counts as
    // missing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::optional<std::filesystem::path> AlertSoundSource(const std::string& notifySound,
                                                      const std::string& defaultSoundFile) {
    // The connection's own sound is tried first, so the default is used only when that file is
    // absent.
    for (const std::string& file : {notifySound, defaultSoundFile})
        if (FileExists(file)) return std::filesystem::path(file);
    return std::nullopt;
}

std::filesystem::path AlertSoundCopyPath(const std::filesystem::path& source) {
    std::error_code ec;
    // Without a temporary folder the empty path returned makes Play give up without copying.
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    // Example: a source bell.wav gives <temp>/Orlith_Alert.wav; the name is the same each time, so
    // each copy overwrites the last.
    return folder / ("Orlith_Alert" + source.extension().string());
}

TAlertSound::~TAlertSound() {
    CloseAndDeleteCopy();
}

void TAlertSound::Play(const std::string& notifySound, const std::string& defaultSoundFile,
                       bool soundEnabled) {
    if (!soundEnabled || IsPlaying()) return;
    // Cleared first, so a failed source lookup or copy leaves File() empty and no older copy is
    // deleted in its name.
    AlertFile.clear();
    const auto source = AlertSoundSource(notifySound, defaultSoundFile);
    if (!source) return;
    const std::filesystem::path copy = AlertSoundCopyPath(*source);
    std::error_code ec;
    if (copy.empty() || !std::filesystem::copy_file(
                            *source, copy, std::filesystem::copy_options::overwrite_existing, ec))
        return;
    AlertFile = copy;
    if (!FileExists(AlertFile)) return;
    if (!Player.Open(AlertFile)) {
        CloseAndDeleteCopy();  // no copy left behind where sound cannot play
        return;
    }
    // The callback checks CouldNotPlay before CloseAndDeleteCopy closes the player.
    Player.Play([this] {
        // A sound that could not play leaves the status message its full time.
        const bool played = !Player.CouldNotPlay();
        CloseAndDeleteCopy();
        if (played) View.SetStatusText("");
    });
}

void TAlertSound::Stop() {
    // An idle call does nothing, so the last copy's path is not touched.
    if (IsPlaying()) CloseAndDeleteCopy();
}

void TAlertSound::CloseAndDeleteCopy() {
    Player.Close();
    std::error_code ec;
    if (!AlertFile.empty()) std::filesystem::remove(AlertFile, ec);
}

bool TTestSound::Toggle(const std::string& fieldText, const std::string& defaultSoundFile) {
    if (IsPlaying()) {
        Player.Close();
        return false;
    }
    // The field's file is used only when it exists; otherwise the default sound is tried, and a
    // missing default plays nothing.
    const std::string file = FileExists(fieldText) ? fieldText : defaultSoundFile;
    if (!FileExists(file) || !Player.Open(file)) return false;
    return Player.Play([this] {
        Player.Close();
        emit PlaybackEnded();
    });
}

bool TTestSound::Stop() {
    if (!IsPlaying()) return false;
    Player.Close();
    emit PlaybackEnded();
    return true;
}

}  // namespace orlith
