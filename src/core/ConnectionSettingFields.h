#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "core/Connection.h"
#include "core/FieldRules.h"

namespace orlith {

// What a setting holds, and so how it is checked, shown and stored.
enum class TSettingKind {
    Flag,            // "0" or "1"; stored as an integer, non-zero = 1
    Text,            // refused what its rule's field would refuse
    FilterMode,      // "0" all except, "1" only; stored in the low 8 bits of an integer
    ListingMethod,   // auto, recursive or walk; stored as an integer, unknown = automatic
    TlsMode,         // off, explicit or implicit; a stored one out of range drops the record
    Fingerprint,     // a SHA-256 fingerprint or nothing, put into its canonical form
    Protocol,        // ftp or sftp; a stored one out of range drops the record
    SshFingerprint,  // "SHA256:" and unpadded base64, or nothing
};

using TSettingMember =
    std::variant<bool TConnectionSettings::*, std::string TConnectionSettings::*,
                 std::uint8_t TConnectionSettings::*, TListingMethod TConnectionSettings::*>;

// One connection setting, described once.
struct TSettingField {
    // On the command line (set, show) and in its --json, as the member is named.
    std::string_view Name;
    // The value's name in the connection's key of the store.
    std::string_view StoredName;
    TSettingKind Kind;
    TSettingMember Member;
    // For Text: the field whose rule checks it.
    TTextField Rule = TTextField::ConnectionName;
    // Stored by later versions only: a key without it reads the member's default instead
    // of dropping the connection.
    bool MayBeMissing = false;
    // Chosen with the connection itself: the alert defaults of a new connection keep it.
    bool KeptByAlertDefaults = false;
    // The window's settings page has a control for it; one it lacks keeps its stored value
    // when the page applies.
    bool OnSettingsPage = true;
};

// Every connection setting, in the settings page's order, which is also the order the
// command line shows them in.
inline constexpr TSettingField kConnectionSettingFields[] = {
    {.Name = "AlertOnModified",
     .StoredName = "Alert On Modified",
     .Kind = TSettingKind::Flag,
     .Member = &TConnectionSettings::AlertOnModified},
    {.Name = "AlertOnDeleted",
     .StoredName = "Alert On Deleted",
     .Kind = TSettingKind::Flag,
     .Member = &TConnectionSettings::AlertOnDeleted},
    {.Name = "AlertOnAdded",
     .StoredName = "Alert On Added",
     .Kind = TSettingKind::Flag,
     .Member = &TConnectionSettings::AlertOnAdded},
    {.Name = "AlertOnErrorRaising",
     .StoredName = "Alert On Error Raising",
     .Kind = TSettingKind::Flag,
     .Member = &TConnectionSettings::AlertOnErrorRaising},
    {.Name = "AlertOnErrorFixing",
     .StoredName = "Alert On Error Fixing",
     .Kind = TSettingKind::Flag,
     .Member = &TConnectionSettings::AlertOnErrorFixing},
    {.Name = "NotifyPopupChecked",
     .StoredName = "Notify Popup Checked",
     .Kind = TSettingKind::Flag,
     .Member = &TConnectionSettings::NotifyPopupChecked},
    {.Name = "NotifySoundChecked",
     .StoredName = "Notify Sound Checked",
     .Kind = TSettingKind::Flag,
     .Member = &TConnectionSettings::NotifySoundChecked},
    {.Name = "NotifySound",
     .StoredName = "Notify Sound",
     .Kind = TSettingKind::Text,
     .Member = &TConnectionSettings::NotifySound,
     .Rule = TTextField::NotifySound},
    {.Name = "NotifyLaunchAppChecked",
     .StoredName = "Notify LaunchApp Checked",
     .Kind = TSettingKind::Flag,
     .Member = &TConnectionSettings::NotifyLaunchAppChecked},
    {.Name = "NotifyLaunchApp",
     .StoredName = "Notify LaunchApp",
     .Kind = TSettingKind::Text,
     .Member = &TConnectionSettings::NotifyLaunchApp,
     .Rule = TTextField::NotifyLaunchApp},
    {.Name = "FileFilterMode",
     .StoredName = "File Filter mode",
     .Kind = TSettingKind::FilterMode,
     .Member = &TConnectionSettings::FileFilterMode},
    {.Name = "FileFilter",
     .StoredName = "File Filter",
     .Kind = TSettingKind::Text,
     .Member = &TConnectionSettings::FileFilter,
     .Rule = TTextField::FileFilter},
    {.Name = "DirectoryFilter",
     .StoredName = "Directory Filter",
     .Kind = TSettingKind::Text,
     .Member = &TConnectionSettings::DirectoryFilter,
     .Rule = TTextField::DirectoryFilter},
    {.Name = "FilterDirItems",
     .StoredName = "Filter Dir Items",
     .Kind = TSettingKind::Flag,
     .Member = &TConnectionSettings::FilterDirItems},
    {.Name = "FilterLinkItems",
     .StoredName = "Filter Link Items",
     .Kind = TSettingKind::Flag,
     .Member = &TConnectionSettings::FilterLinkItems},
    {.Name = "ListingMethod",
     .StoredName = "Listing Method",
     .Kind = TSettingKind::ListingMethod,
     .Member = &TConnectionSettings::ListingMethod,
     .MayBeMissing = true,
     .KeptByAlertDefaults = true},
    {.Name = "TLSMode",
     .StoredName = "TLS Mode",
     .Kind = TSettingKind::TlsMode,
     .Member = &TConnectionSettings::TLSMode,
     .MayBeMissing = true,
     .KeptByAlertDefaults = true},
    {.Name = "TLSFingerprint",
     .StoredName = "TLS Fingerprint",
     .Kind = TSettingKind::Fingerprint,
     .Member = &TConnectionSettings::TLSFingerprint,
     .MayBeMissing = true,
     .KeptByAlertDefaults = true},
    {
        .Name = "Protocol",
        .StoredName = "Protocol",
        .Kind = TSettingKind::Protocol,
        .Member = &TConnectionSettings::Protocol,
        .MayBeMissing = true,
        .KeptByAlertDefaults = true,
    },
    {
        .Name = "SSHKeyFile",
        .StoredName = "SSH Key File",
        .Kind = TSettingKind::Text,
        .Member = &TConnectionSettings::SSHKeyFile,
        .Rule = TTextField::SSHKeyFile,
        .MayBeMissing = true,
        .KeptByAlertDefaults = true,
    },
    {
        .Name = "SSHFingerprint",
        .StoredName = "SSH Fingerprint",
        .Kind = TSettingKind::SshFingerprint,
        .Member = &TConnectionSettings::SSHFingerprint,
        .MayBeMissing = true,
        .KeptByAlertDefaults = true,
    },
};

inline constexpr int kConnectionSettingCount =
    static_cast<int>(std::size(kConnectionSettingFields));

// The member a field describes, in one set of settings; T is the member's type.
template <typename T>
T& SettingOf(TConnectionSettings& settings, const TSettingField& field) {
    return settings.*std::get<T TConnectionSettings::*>(field.Member);
}
template <typename T>
const T& SettingOf(const TConnectionSettings& settings, const TSettingField& field) {
    return settings.*std::get<T TConnectionSettings::*>(field.Member);
}

// The setting of that command-line name; nullptr for none.
const TSettingField* FindSettingField(std::string_view name);

// Copies the one setting of field from one set of settings to another.
void CopySetting(const TSettingField& field, const TConnectionSettings& from,
                 TConnectionSettings& to);

}  // namespace orlith
