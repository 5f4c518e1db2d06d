/*
 * Reads, writes, checks and applies a connection's settings through kConnectionSettingFields, a
 * table of fields. Each field has a kind, and the kind decides how its text is parsed, refused and
 * printed. SetConnectionSettingsField and ConnectionSettingsFieldTexts turn single fields into
 * text and back. StoreConnectionSettings copies a whole settings block into a table entry field by
 * field, leaving out unknown TLS modes and protocols. ApplyConnectionChanges tidies and checks the
 * panel's edits, showing a dialog on refusal. It then waits for any check being prepared before it
 * stores and saves the edits for the selected connection.
 */
#include "engine/ConnectionSettings.h"

#include <filesystem>

#include "core/BusyFlags.h"
#include "core/ConnectionFields.h"
#include "core/ProtocolFields.h"
#include "core/Text.h"
#include "core/Translation.h"
#include "engine/Orlith.h"

namespace orlith {
namespace {

// The memo's lines joined as the memo gives them back: with CR LF between them.
std::string CrLfLines(std::string_view text) {
    std::string joined;
    // The result can outgrow this reserve, since each lone CR or LF becomes two bytes.
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A CR LF pair counts as one break, so "a\nb", "a\rb" and "a\r\nb" all become
            // "a\r\nb". An LF followed by a CR is two breaks: "a\n\rb" gives "a\r\n\r\nb".
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            joined += "\r\n";
        } else {
            joined += text[i];
        }
    }
    return joined;
}

// Flags and filter modes print as "1" or "0", the only words SetConnectionSetting accepts for
// them.
std::string FlagText(bool on) {
    return on ? "1" : "0";
}

// Parses value by the field's kind and writes it into settings only when it is accepted. Returns
// empty on success, or else a refusal text, so a refused value leaves the setting as it was.
std::string SetConnectionSetting(const TSettingField& field, TConnectionSettings& settings,
                                 std::string_view value) {
    const std::string label(field.Name);
    switch (field.Kind) {
        case TSettingKind::Flag:
        case TSettingKind::FilterMode:
            // Only the exact strings "0" and "1" pass, so "true" or " 1" is refused. A filter mode
            // is kept as the byte 1 or 0.
            if (value != "0" && value != "1") return label + " takes 0 or 1.";
            if (field.Kind == TSettingKind::Flag)
                SettingOf<bool>(settings, field) = value == "1";
            else
                SettingOf<std::uint8_t>(settings, field) = value == "1" ? 1 : 0;
            return {};
        case TSettingKind::Text: {
            // The field's own rule judges the text; the text is stored as given, untrimmed, only
            // when nothing is refused.
            std::string refusal = RefuseFieldText(field.Rule, value, label);
            if (refusal.empty()) SettingOf<std::string>(settings, field) = value;
            return refusal;
        }
        case TSettingKind::ListingMethod: {
            const auto method = ParseListingMethod(value);
            // This refusal is a fixed text, without the field's label in front.
            if (!method) return std::string(kListingMethodRefusal);
            SettingOf<TListingMethod>(settings, field) = *method;
            return {};
        }
        case TSettingKind::TlsMode: {
            const auto mode = ParseTlsMode(value);
            if (!mode) return label + " takes off, explicit or implicit.";
            SettingOf<std::uint8_t>(settings, field) = *mode;
            return {};
        }
        case TSettingKind::Fingerprint: {
            // What is stored is the form NormalizeTlsFingerprint returns, not the text as typed.
            const auto canonical = NormalizeTlsFingerprint(value);
            if (!canonical)
                return label +
                       " takes the 64 hexadecimal digits of a SHA-256 fingerprint, in pairs "
                       "separated by colons or not at all, or nothing.";
            SettingOf<std::string>(settings, field) = *canonical;
            return {};
        }
        case TSettingKind::Protocol: {
            const auto protocol = ParseProtocol(value);
            if (!protocol) return label + " takes ftp or sftp.";
            SettingOf<std::uint8_t>(settings, field) = *protocol;
            return {};
        }
        case TSettingKind::SshFingerprint: {
            const auto canonical = NormalizeSshFingerprint(value);
            if (!canonical) return label + std::string(kSshFingerprintRefusal);
            SettingOf<std::string>(settings, field) = *canonical;
            return {};
        }
    }
    // Reached only when Kind holds a value that no case names.
    return {};
}

// Prints one field: flags and filter modes as 0 or 1, the listing method, TLS mode and protocol by
// the words their helpers give, and text and fingerprint fields as stored.
std::string ConnectionSettingText(const TSettingField& field, const TConnectionSettings& settings) {
    switch (field.Kind) {
        case TSettingKind::Flag:
            return FlagText(SettingOf<bool>(settings, field));
        case TSettingKind::FilterMode:
            // Any nonzero filter mode prints as 1.
            return FlagText(SettingOf<std::uint8_t>(settings, field) != 0);
        case TSettingKind::ListingMethod:
            return std::string(ListingMethodWord(SettingOf<TListingMethod>(settings, field)));
        case TSettingKind::TlsMode:
            return TlsModeName(SettingOf<std::uint8_t>(settings, field));
        case TSettingKind::Protocol:
            return ProtocolName(SettingOf<std::uint8_t>(settings, field));
        case TSettingKind::Text:
        case TSettingKind::Fingerprint:
        case TSettingKind::SshFingerprint:
            return SettingOf<std::string>(settings, field);
    }
    return {};
}

}  // namespace

// Casts the entry to its TConnectionSettings base and returns that part by value, so the caller
// gets a copy of the settings alone.
TConnectionSettings ConnectionSettingsOf(const TDb& db) {
    return static_cast<const TConnectionSettings&>(db);
}

// Copies each listed field from settings into the entry at index, then refreshes the entry's list
// row. An invalid index does nothing.
void StoreConnectionSettings(TConnectionTable& table, TMainView& view, std::int32_t index,
                             const TConnectionSettings& settings) {
    if (!table.IsValidIndex(index)) return;
    TConnectionSettings& stored = table.Dbs[static_cast<std::size_t>(index)];
    for (const TSettingField& field : kConnectionSettingFields) {
        // A mode or protocol this version does not know leaves the stored one.
        if (field.Kind == TSettingKind::TlsMode &&
            SettingOf<std::uint8_t>(settings, field) > kLastTlsMode)
            continue;
        if (field.Kind == TSettingKind::Protocol &&
            SettingOf<std::uint8_t>(settings, field) > kLastProtocol)
            continue;
        CopySetting(field, settings, stored);
        // A filter mode copied in as any nonzero byte is stored as 1, so every mode stored here is
        // 0 or 1.
        if (field.Kind == TSettingKind::FilterMode) {
            std::uint8_t& mode = SettingOf<std::uint8_t>(stored, field);
            mode = mode == 0 ? 0 : 1;
        }
    }
    view.RefreshConnectionItem(index);
}

// Keeps only the entry's fields marked KeptByAlertDefaults and resets the rest to defaults. It
// turns on the alerts for modified, deleted and added items and for errors raising and fixing,
// along with both item filters and the popup and sound notifications. It then stores the result
// through StoreConnectionSettings.
void SetDefaultAlertSettings(TConnectionTable& table, TMainView& view, std::int32_t index) {
    if (!table.IsValidIndex(index)) return;
    // Every field that is neither kept nor set below takes TConnectionSettings' default value.
    TConnectionSettings defaults;
    for (const TSettingField& field : kConnectionSettingFields) {
        if (field.KeptByAlertDefaults)
            CopySetting(field, table.Dbs[static_cast<std::size_t>(index)], defaults);
    }
    defaults.AlertOnModified = defaults.AlertOnDeleted = defaults.AlertOnAdded = true;
    defaults.AlertOnErrorRaising = defaults.AlertOnErrorFixing = true;
    defaults.FilterDirItems = defaults.FilterLinkItems = true;
    defaults.NotifyPopupChecked = defaults.NotifySoundChecked = true;
    StoreConnectionSettings(table, view, index, defaults);
}

void ClearNotificationsWithoutAlerts(TConnectionSettings& settings) {
    // The notifications are switched off only when none of these four alerts is on;
    // AlertOnErrorFixing alone does not keep them.
    if (settings.AlertOnModified || settings.AlertOnDeleted || settings.AlertOnAdded ||
        settings.AlertOnErrorRaising)
        return;
    settings.NotifyPopupChecked = settings.NotifySoundChecked = false;
    settings.NotifyLaunchAppChecked = false;
}

std::string ValidateSoundFile(std::string_view text, bool quiet, TMessageDialog& dialog) {
    std::error_code ec;
    // Passing an error code keeps status from throwing. A failed lookup gives a status for which
    // exists is false, so such a path is refused.
    const auto status = std::filesystem::status(std::string(text), ec);
    if (text.empty() || text == kUseDefaultSound ||
        (std::filesystem::exists(status) && !std::filesystem::is_directory(status)))
        return {};
    return RefuseInvalidData(
        ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Sound file is invalid.")),
        ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                                         "Please select a valid file or clear the field.")),
        quiet, dialog);
}

std::string ValidateFileTypes(std::string_view text, bool quiet, TMessageDialog& dialog) {
    // Only empty text is refused; text of nothing but spaces would pass. ApplyConnectionChanges
    // trims before it calls this.
    if (!text.empty()) return {};
    return RefuseInvalidData(
        ComposeMessage(QT_TRANSLATE_NOOP("orlith::TMessageDialog", "Missed file types.")),
        ComposeMessage(
            QT_TRANSLATE_NOOP("orlith::TMessageDialog",
                              "Please select correct File Type Filter Mode or enter file types.")),
        quiet, dialog);
}

// Tidies the edited settings in place and stops at the first failed check. Each check runs with
// quiet false and returns its own outcome. If every check passes, the settings are stored and
// saved for the selected connection.
TApplyOutcome ApplyConnectionChanges(TOrlith& engine, TConnectionSettings& settings) {
    const auto& services = engine.GetServices();
    if (!engine.Table().IsValidIndex(engine.Table().SelectedConnection))
        return TApplyOutcome::NothingSelected;
    settings.NotifySound = Trim(settings.NotifySound);
    // A blank sound path becomes kUseDefaultSound, which ValidateSoundFile accepts.
    if (settings.NotifySound.empty()) settings.NotifySound = kUseDefaultSound;
    // Both filters are trimmed and their line breaks turned into CR LF before they are checked and
    // stored, so " a\nb " becomes "a\r\nb".
    settings.DirectoryFilter = CrLfLines(Trim(settings.DirectoryFilter));
    settings.FileFilter = CrLfLines(Trim(settings.FileFilter));
    if (settings.NotifySoundChecked &&
        !ValidateSoundFile(settings.NotifySound, false, services.Dialog).empty())
        return TApplyOutcome::SoundFileRefused;
    // Any nonzero filter mode requires file types here.
    if (settings.FileFilterMode != 0 &&
        !ValidateFileTypes(settings.FileFilter, false, services.Dialog).empty())
        return TApplyOutcome::FileTypesRefused;
    // A bad TLS mode and a bad TLS fingerprint both report FingerprintRefused.
    if (!ValidateTlsMode(settings.TLSMode, false, services.Dialog).empty() ||
        !ValidateTlsFingerprint(settings.TLSFingerprint, false, services.Dialog).empty())
        return TApplyOutcome::FingerprintRefused;
    if (!ValidateSshFingerprint(settings.SSHFingerprint, false, services.Dialog).empty())
        return TApplyOutcome::HostKeyRefused;
    // A check being started copies the settings: it takes the old ones or the new ones whole.
    WaitWhileBusy(services.Pump, [&engine] { return engine.Busy().PreparingCheck; });
    // The selection is read again after the wait, because the pump ran the front end meanwhile and
    // may have changed or cleared it.
    const std::int32_t index = engine.Table().SelectedConnection;
    if (!engine.Table().IsValidIndex(index)) return TApplyOutcome::NothingSelected;
    StoreConnectionSettings(engine.ConnectionTable, services.View, index, settings);
    engine.SaveConnection(index);
    return TApplyOutcome::Applied;
}

std::string SetConnectionSettingsField(TConnectionSettings& settings, std::string_view name,
                                       std::string_view value) {
    // An unknown name is refused with a message and leaves settings untouched.
    const TSettingField* field = FindSettingField(name);
    if (!field) return "Unknown setting " + std::string(name) + ".";
    return SetConnectionSetting(*field, settings, value);
}

// Names come in the order of kConnectionSettingFields, the same order ConnectionSettingsFieldTexts
// uses.
std::vector<std::string_view> ConnectionSettingsFieldNames() {
    std::vector<std::string_view> names;
    for (const TSettingField& field : kConnectionSettingFields) names.push_back(field.Name);
    return names;
}

std::vector<std::pair<std::string_view, std::string>> ConnectionSettingsFieldTexts(
    const TConnectionSettings& settings) {
    std::vector<std::pair<std::string_view, std::string>> texts;
    for (const TSettingField& field : kConnectionSettingFields)
        texts.emplace_back(field.Name, ConnectionSettingText(field, settings));
    return texts;
}

}  // namespace orlith
