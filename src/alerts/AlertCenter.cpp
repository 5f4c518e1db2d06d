/*
 * Carries out an alert's sound, balloon and program for the connection found by the alert's index
 * in the connection table. Each action first looks that connection up and returns when the index
 * is rejected; the program action also deletes the events file in that case. Exceptions from
 * playing, showing or launching are caught and dropped, so the check cycle that calls these goes
 * on. The table, the default sound file and the sound switch are held by reference and read at
 * each call.
 */
#include "alerts/AlertCenter.h"

#include "alerts/AlertProgram.h"
#include "alerts/TrayState.h"
#include "platform/FileEntries.h"

namespace orlith {

TAlertCenter::TAlertCenter(const TConnectionTable& table, const std::string& defaultSoundFile,
                           const bool& soundEnabled, TMainView& view, TMediaPlayer& alertPlayer)
    : Table(table),
      DefaultSoundFile(defaultSoundFile),
      SoundEnabled(soundEnabled),
      View(view),
      AlertSound(alertPlayer, view) {}

// An index the table rejects gives null, which every action below checks before it reads the
// connection.
const TDb* TAlertCenter::Connection(const TAlert& alert) const {
    if (!Table.IsValidIndex(alert.Connection)) return nullptr;
    return &Table.Dbs[static_cast<std::size_t>(alert.Connection)];
}

// The check cycle calls these as it records an outcome; nothing may escape into it.

void TAlertCenter::StopSound() {
    AlertSound.Stop();
}

void TAlertCenter::PlayAlertSound(const TAlert& alert) {
    const TDb* db = Connection(alert);
    if (db == nullptr) return;
    try {
        AlertSound.Play(db->NotifySound, DefaultSoundFile, SoundEnabled);
    } catch (const std::exception&) {
    }
}

void TAlertCenter::ShowAlertBalloon(const TAlert& alert) {
    const TDb* db = Connection(alert);
    if (db == nullptr) return;
    try {
        const TBalloon balloon = AlertBalloon(db->ConnectionName, db->ErrorText, alert);
        View.ShowBalloon(balloon.Title, balloon.Text, balloon.Kind);
    } catch (const std::exception&) {
    }
}

void TAlertCenter::LaunchAlertProgram(const TAlert& alert) {
    const TDb* db = Connection(alert);
    if (db == nullptr) {
        // No program will be started to take over the events file, so it is removed here instead
        // of being left behind.
        RemoveFile(alert.EventsFile);
        return;
    }
    try {
        // The namespace qualification calls the free function from AlertProgram; unqualified, the
        // name would find this member function.
        orlith::LaunchAlertProgram(
            db->NotifyLaunchApp, AlertProgramParameters(alert.Counts, db->ErrorCode, db->ErrorText),
            db->ConnectionName, alert.EventsFile);
    } catch (const std::exception&) {
    }
}

}  // namespace orlith
