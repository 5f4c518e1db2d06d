#include "engine/ConnectionSettings.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <type_traits>
#include <variant>

#include "core/BusyFlags.h"
#include "core/ConnectionFields.h"
#include "core/Text.h"
#include "engine/Orlith.h"

namespace orlith {
namespace {

// The memo's lines joined as the memo gives them back: with CR LF between them.
std::string CrLfLines(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            joined += "\r\n";
        } else {
            joined += text[i];
        }
    }
    return joined;
}

// A text field, checked by its rule.
struct TRuledText {
    std::string TConnectionSettings::*Member;
    TTextField Rule;
};
struct TFilterMode {};
struct TListingMethodField {};
struct TTlsModeChoice {};
struct TFingerprint {};
using TFieldTarget = std::variant<bool TConnectionSettings::*, TRuledText, TFilterMode,
                                  TListingMethodField, TTlsModeChoice, TFingerprint>;

struct TNamedField {
    std::string_view Name;
    TFieldTarget Target;
};

const TNamedField kFields[] = {
    {"AlertOnModified", &TConnectionSettings::AlertOnModified},
    {"AlertOnDeleted", &TConnectionSettings::AlertOnDeleted},
    {"AlertOnAdded", &TConnectionSettings::AlertOnAdded},
    {"AlertOnErrorRaising", &TConnectionSettings::AlertOnErrorRaising},
    {"AlertOnErrorFixing", &TConnectionSettings::AlertOnErrorFixing},
    {"NotifyPopupChecked", &TConnectionSettings::NotifyPopupChecked},
    {"NotifySoundChecked", &TConnectionSettings::NotifySoundChecked},
    {"NotifySound", TRuledText{&TConnectionSettings::NotifySound, TTextField::NotifySound}},
    {"NotifyLaunchAppChecked", &TConnectionSettings::NotifyLaunchAppChecked},
    {"NotifyLaunchApp",
     TRuledText{&TConnectionSettings::NotifyLaunchApp, TTextField::NotifyLaunchApp}},
    {"FileFilterMode", TFilterMode{}},
    {"FileFilter", TRuledText{&TConnectionSettings::FileFilter, TTextField::FileFilter}},
    {"DirectoryFilter",
     TRuledText{&TConnectionSettings::DirectoryFilter, TTextField::DirectoryFilter}},
    {"FilterDirItems", &TConnectionSettings::FilterDirItems},
    {"FilterLinkItems", &TConnectionSettings::FilterLinkItems},
    {"ListingMethod", TListingMethodField{}},
    {"TLSMode", TTlsModeChoice{}},
    {"TLSFingerprint", TFingerprint{}},
};

}  // namespace

TConnectionSettings ConnectionSettingsOf(const TDb& db) {
    return {.TLSMode = db.TLSMode,
            .TLSFingerprint = db.TLSFingerprint,
            .AlertOnDeleted = db.AlertOnDeleted,
            .AlertOnModified = db.AlertOnModified,
            .AlertOnAdded = db.AlertOnAdded,
            .AlertOnErrorRaising = db.AlertOnErrorRaising,
            .AlertOnErrorFixing = db.AlertOnErrorFixing,
            .NotifyPopupChecked = db.NotifyPopupChecked,
            .NotifySoundChecked = db.NotifySoundChecked,
            .NotifySound = db.NotifySound,
            .NotifyLaunchAppChecked = db.NotifyLaunchAppChecked,
            .NotifyLaunchApp = db.NotifyLaunchApp,
            .FileFilterMode = db.FileFilterMode,
            .FileFilter = db.FileFilter,
            .DirectoryFilter = db.DirectoryFilter,
            .FilterDirItems = db.FilterDirItems,
            .FilterLinkItems = db.FilterLinkItems,
            .ListingMethod = db.ListingMethod};
}

void StoreConnectionSettings(TConnectionTable& table, TMainView& view, std::int32_t index,
                             const TConnectionSettings& settings) {
    if (!table.IsValidIndex(index)) return;
    TDb& db = table.Dbs[static_cast<std::size_t>(index)];
    db.AlertOnModified = settings.AlertOnModified;
    db.AlertOnDeleted = settings.AlertOnDeleted;
    db.AlertOnAdded = settings.AlertOnAdded;
    db.AlertOnErrorRaising = settings.AlertOnErrorRaising;
    db.AlertOnErrorFixing = settings.AlertOnErrorFixing;
    db.FilterDirItems = settings.FilterDirItems;
    db.FilterLinkItems = settings.FilterLinkItems;
    db.NotifyPopupChecked = settings.NotifyPopupChecked;
    db.NotifySoundChecked = settings.NotifySoundChecked;
    db.NotifySound = settings.NotifySound;
    db.NotifyLaunchAppChecked = settings.NotifyLaunchAppChecked;
    db.NotifyLaunchApp = settings.NotifyLaunchApp;
    db.FileFilterMode = settings.FileFilterMode == 0 ? 0 : 1;
    db.FileFilter = settings.FileFilter;
    db.DirectoryFilter = settings.DirectoryFilter;
    db.ListingMethod = settings.ListingMethod;
    if (settings.TLSMode <= kLastTlsMode) db.TLSMode = settings.TLSMode;
    db.TLSFingerprint = settings.TLSFingerprint;
    view.RefreshConnectionItem(index);
}

void SetDefaultAlertSettings(TConnectionTable& table, TMainView& view, std::int32_t index) {
    if (!table.IsValidIndex(index)) return;
    const TDb& db = table.Dbs[static_cast<std::size_t>(index)];
    TConnectionSettings defaults;
    // Not alert settings: the connection keeps the listing method and TLS it was made with.
    defaults.ListingMethod = db.ListingMethod;
    defaults.TLSMode = db.TLSMode;
    defaults.TLSFingerprint = db.TLSFingerprint;
    defaults.AlertOnModified = defaults.AlertOnDeleted = defaults.AlertOnAdded = true;
    defaults.AlertOnErrorRaising = defaults.AlertOnErrorFixing = true;
    defaults.FilterDirItems = defaults.FilterLinkItems = true;
    defaults.NotifyPopupChecked = defaults.NotifySoundChecked = true;
    StoreConnectionSettings(table, view, index, defaults);
}

void ClearNotificationsWithoutAlerts(TConnectionSettings& settings) {
    if (settings.AlertOnModified || settings.AlertOnDeleted || settings.AlertOnAdded ||
        settings.AlertOnErrorRaising)
        return;
    settings.NotifyPopupChecked = settings.NotifySoundChecked = false;
    settings.NotifyLaunchAppChecked = false;
}

std::string ValidateSoundFile(std::string_view text, bool quiet, TMessageDialog& dialog) {
    std::error_code ec;
    const auto status = std::filesystem::status(std::string(text), ec);
    if (text.empty() || text == kUseDefaultSound ||
        (std::filesystem::exists(status) && !std::filesystem::is_directory(status)))
        return {};
    return RefuseInvalidData("Sound file is invalid.",
                             "\rPlease select a valid file or clear the field.", quiet, dialog);
}

std::string ValidateFileTypes(std::string_view text, bool quiet, TMessageDialog& dialog) {
    if (!text.empty()) return {};
    return RefuseInvalidData("Missed file types.",
                             "\rPlease select correct File Type Filter Mode or enter file types.",
                             quiet, dialog);
}

TApplyOutcome ApplyConnectionChanges(TOrlith& engine, TConnectionSettings& settings) {
    const auto& services = engine.GetServices();
    if (!engine.Table().IsValidIndex(engine.Table().SelectedConnection))
        return TApplyOutcome::NothingSelected;
    settings.NotifySound = Trim(settings.NotifySound);
    if (settings.NotifySound.empty()) settings.NotifySound = kUseDefaultSound;
    settings.DirectoryFilter = CrLfLines(Trim(settings.DirectoryFilter));
    settings.FileFilter = CrLfLines(Trim(settings.FileFilter));
    if (settings.NotifySoundChecked &&
        !ValidateSoundFile(settings.NotifySound, false, services.Dialog).empty())
        return TApplyOutcome::SoundFileRefused;
    if (settings.FileFilterMode != 0 &&
        !ValidateFileTypes(settings.FileFilter, false, services.Dialog).empty())
        return TApplyOutcome::FileTypesRefused;
    if (!ValidateTlsMode(settings.TLSMode, false, services.Dialog).empty() ||
        !ValidateTlsFingerprint(settings.TLSFingerprint, false, services.Dialog).empty())
        return TApplyOutcome::FingerprintRefused;
    // A check being started copies the settings: it takes the old ones or the new ones whole.
    WaitWhileBusy(services.Pump, [&engine] { return engine.Busy().PreparingCheck; });
    const std::int32_t index = engine.Table().SelectedConnection;
    if (!engine.Table().IsValidIndex(index)) return TApplyOutcome::NothingSelected;
    StoreConnectionSettings(engine.ConnectionTable, services.View, index, settings);
    engine.SaveConnection(index);
    return TApplyOutcome::Applied;
}

std::string SetConnectionSettingsField(TConnectionSettings& settings, std::string_view name,
                                       std::string_view value) {
    const auto field =
        std::ranges::find_if(kFields, [name](const TNamedField& f) { return f.Name == name; });
    if (field == std::end(kFields)) return "Unknown setting " + std::string(name) + ".";
    const std::string label(name);
    const auto flag = [&]() -> std::optional<bool> {
        if (value == "0") return false;
        if (value == "1") return true;
        return std::nullopt;
    };
    return std::visit(
        [&](const auto& target) -> std::string {
            using T = std::decay_t<decltype(target)>;
            if constexpr (std::is_same_v<T, bool TConnectionSettings::*>) {
                const auto parsed = flag();
                if (!parsed) return label + " takes 0 or 1.";
                settings.*target = *parsed;
            } else if constexpr (std::is_same_v<T, TFilterMode>) {
                const auto parsed = flag();
                if (!parsed) return label + " takes 0 or 1.";
                settings.FileFilterMode = *parsed ? 1 : 0;
            } else if constexpr (std::is_same_v<T, TListingMethodField>) {
                const auto method = ParseListingMethod(value);
                if (!method) return std::string(kListingMethodRefusal);
                settings.ListingMethod = *method;
            } else if constexpr (std::is_same_v<T, TTlsModeChoice>) {
                const auto parsed = ParseTlsMode(value);
                if (!parsed) return label + " takes off, explicit or implicit.";
                settings.TLSMode = *parsed;
            } else if constexpr (std::is_same_v<T, TFingerprint>) {
                const auto canonical = NormalizeTlsFingerprint(value);
                if (!canonical)
                    return label +
                           " takes the 64 hexadecimal digits of a SHA-256 fingerprint, in pairs "
                           "separated by colons or not at all, or nothing.";
                settings.TLSFingerprint = *canonical;
            } else {
                std::string refusal = RefuseFieldText(target.Rule, value, label);
                if (!refusal.empty()) return refusal;
                settings.*target.Member = value;
            }
            return {};
        },
        field->Target);
}

std::vector<std::string_view> ConnectionSettingsFieldNames() {
    std::vector<std::string_view> names;
    for (const TNamedField& field : kFields) names.push_back(field.Name);
    return names;
}

std::vector<std::pair<std::string_view, std::string>> ConnectionSettingsFieldTexts(
    const TConnectionSettings& settings) {
    std::vector<std::pair<std::string_view, std::string>> texts;
    for (const TNamedField& field : kFields) {
        std::string text = std::visit(
            [&](const auto& target) -> std::string {
                using T = std::decay_t<decltype(target)>;
                if constexpr (std::is_same_v<T, bool TConnectionSettings::*>) {
                    return settings.*target ? "1" : "0";
                } else if constexpr (std::is_same_v<T, TFilterMode>) {
                    return settings.FileFilterMode != 0 ? "1" : "0";
                } else if constexpr (std::is_same_v<T, TListingMethodField>) {
                    return std::string(ListingMethodWord(settings.ListingMethod));
                } else if constexpr (std::is_same_v<T, TTlsModeChoice>) {
                    return TlsModeName(settings.TLSMode);
                } else if constexpr (std::is_same_v<T, TFingerprint>) {
                    return settings.TLSFingerprint;
                } else {
                    return settings.*target.Member;
                }
            },
            field.Target);
        texts.emplace_back(field.Name, std::move(text));
    }
    return texts;
}

}  // namespace orlith
