#include "exchange/ImportLine.h"

#include <cstddef>
#include <variant>

#include "core/ConnectionFields.h"
#include "core/Text.h"
#include "exchange/ImportFile.h"

namespace orlith {
namespace {

constexpr std::string_view kFtpPrefix = "ftp://";

bool StartsWithFtpPrefix(std::string_view text) {
    for (std::size_t i = 0; i < kFtpPrefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kFtpPrefix[i]) return false;
    }
    return true;
}

struct THost {};
struct TFilterMode {};
struct TListingMethodField {};
struct TTlsModeField {};
using TFieldTarget = std::variant<std::string TDb::*, bool TDb::*, THost, TFilterMode,
                                  TListingMethodField, TTlsModeField>;

// Where each field of a line goes, in the order of the line.
const TFieldTarget kFieldTargets[kImportMaxFieldCount] = {
    &TDb::ConnectionName,      THost{},
    &TDb::FTPUsername,         &TDb::FTPPassword,
    &TDb::RemoteDirectory,     &TDb::ScanRecursive,
    &TDb::InitialAdd,          &TDb::AlertOnModified,
    &TDb::AlertOnDeleted,      &TDb::AlertOnAdded,
    &TDb::AlertOnErrorRaising, &TDb::AlertOnErrorFixing,
    &TDb::NotifyPopupChecked,  &TDb::NotifySoundChecked,
    &TDb::NotifySound,         &TDb::NotifyLaunchAppChecked,
    &TDb::NotifyLaunchApp,     TFilterMode{},
    &TDb::FileFilter,          &TDb::DirectoryFilter,
    &TDb::FilterDirItems,      &TDb::FilterLinkItems,
    &TDb::MonitoredConnection, TListingMethodField{},
    TTlsModeField{},           &TDb::TLSFingerprint,
};

void StoreField(const TFieldTarget& target, std::string_view field, TDb& db) {
    if (const auto* text = std::get_if<std::string TDb::*>(&target)) {
        db.*(*text) = field;
    } else if (const auto* flag = std::get_if<bool TDb::*>(&target)) {
        db.*(*flag) = ImportFlag(field);
    } else if (std::holds_alternative<THost>(target)) {
        db.FTPHost = ImportHost(field);
    } else if (std::holds_alternative<TListingMethodField>(target)) {
        db.ListingMethod = ParseListingMethod(field).value_or(TListingMethod::Automatic);
    } else if (std::holds_alternative<TFilterMode>(target)) {
        // Read like a flag, so " 0" means the same as "0".
        db.FileFilterMode = ImportFlag(field) ? 1 : 0;
    } else if (std::holds_alternative<TTlsModeField>(target)) {
        db.TLSMode = ImportTlsMode(field);
    }
}

// A normal relative name that starts by going up, or no way there at all.
bool LeavesFolder(const std::filesystem::path& relative) {
    return relative.empty() || *relative.begin() == "..";
}

}  // namespace

bool ImportFlag(std::string_view field) {
    return Trim(field) != "0";
}

std::string ImportHost(std::string_view field) {
    if (field.size() > kFtpPrefix.size() && StartsWithFtpPrefix(field))
        field.remove_prefix(kFtpPrefix.size());
    if (!field.empty() && field.back() == '/') field.remove_suffix(1);
    return std::string(field);
}

std::uint8_t ImportTlsMode(std::string_view field) {
    const std::string trimmed = Trim(field);
    if (trimmed.empty()) return tmOff;
    return ParseTlsMode(trimmed).value_or(kUnknownImportTlsMode);
}

std::int32_t ParseImportLine(std::string_view line, TDb& candidate) {
    std::int32_t count = 0;
    for (;;) {
        const std::size_t tab = line.find('\t');
        if (count < kImportMaxFieldCount)
            StoreField(kFieldTargets[count], line.substr(0, tab), candidate);
        ++count;
        if (tab == std::string_view::npos) return count;
        line.remove_prefix(tab + 1);
    }
}

std::string ImportListingMethodError(std::string_view line) {
    for (std::int32_t field = 1; field < kImportListingMethodField; ++field) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) return {};
        line.remove_prefix(tab + 1);
    }
    line = line.substr(0, line.find('\t'));
    return ParseListingMethod(line) ? std::string() : std::string(kListingMethodRefusal) + '\r';
}

TListFileLoad LoadImportListField(std::string& field, TTextField rule,
                                  const std::filesystem::path& listFolder, std::string& errors) {
    if (field.empty()) return TListFileLoad::NoFile;
    const std::string name = field;
    const std::string named = "File \"" + name + "\"";
    const auto fail = [&](TListFileLoad outcome, const std::string& error) {
        field.clear();
        errors += error + '\r';
        return outcome;
    };
    const std::string outside = named + " lies outside the import file's folder.";
    // An import file from elsewhere must not copy the user's other files into a filter.
    const std::filesystem::path relative(name);
    if (relative.is_absolute())
        return fail(TListFileLoad::Refused,
                    named + " must be named relative to the import file's folder.");
    if (LeavesFolder(relative.lexically_normal())) return fail(TListFileLoad::Refused, outside);

    const std::filesystem::path folder = listFolder.empty() ? "." : listFolder;
    std::error_code ec;
    const bool exists = std::filesystem::exists(folder / relative, ec);
    if (!exists && !ec) {
        errors += named + " not found!\r";
        return TListFileLoad::NotFound;
    }
    const std::string unreadable = "Cannot read file \"" + name + "\"";
    // A name that cannot even be looked up (a folder without access) cannot be read.
    if (!exists) return fail(TListFileLoad::Unreadable, unreadable);
    const std::filesystem::path path = std::filesystem::canonical(folder / relative, ec);
    if (ec) return fail(TListFileLoad::Unreadable, unreadable);
    const std::filesystem::path root = std::filesystem::canonical(folder, ec);
    if (ec) return fail(TListFileLoad::Unreadable, unreadable);
    // A link inside the folder may still lead out of it.
    if (LeavesFolder(path.lexically_relative(root))) return fail(TListFileLoad::Refused, outside);
    if (!LoadListFile(path.string(), field)) return fail(TListFileLoad::Unreadable, unreadable);
    if (std::string refusal = RefuseFieldText(rule, field, named); !refusal.empty())
        return fail(TListFileLoad::Refused, refusal);
    return TListFileLoad::Loaded;
}

}  // namespace orlith
