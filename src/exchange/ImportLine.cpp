#include "exchange/ImportLine.h"

#include <cstddef>
#include <variant>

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
using TFieldTarget = std::variant<std::string TDb::*, bool TDb::*, THost, TFilterMode>;

// Where each field of a line goes, in the order of the line.
const TFieldTarget kFieldTargets[kImportFieldCount] = {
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
    &TDb::MonitoredConnection,
};

void StoreField(const TFieldTarget& target, std::string_view field, TDb& db) {
    if (const auto* text = std::get_if<std::string TDb::*>(&target)) {
        db.*(*text) = field;
    } else if (const auto* flag = std::get_if<bool TDb::*>(&target)) {
        db.*(*flag) = ImportFlag(field);
    } else if (std::holds_alternative<THost>(target)) {
        db.FTPHost = ImportHost(field);
    } else {
        // Read like a flag, so " 0" means the same as "0".
        db.FileFilterMode = ImportFlag(field) ? 1 : 0;
    }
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

std::int32_t ParseImportLine(std::string_view line, TDb& candidate) {
    std::int32_t count = 0;
    for (;;) {
        const std::size_t tab = line.find('\t');
        if (count < kImportFieldCount)
            StoreField(kFieldTargets[count], line.substr(0, tab), candidate);
        ++count;
        if (tab == std::string_view::npos) return count;
        line.remove_prefix(tab + 1);
    }
}

TListFileLoad LoadImportListField(std::string& field, const std::filesystem::path& listFolder,
                                  std::string& errors) {
    if (field.empty()) return TListFileLoad::NoFile;
    const std::string name = field;
    const std::filesystem::path path = listFolder / std::filesystem::path(name);
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (!exists && !ec) {
        errors += "File \"" + name + "\" not found!\r";
        return TListFileLoad::NotFound;
    }
    // A name that cannot even be looked up (a folder without access) cannot be read.
    if (!exists || !LoadListFile(path.string(), field)) {
        field.clear();
        errors += "Cannot read file \"" + name + "\"\r";
        return TListFileLoad::Unreadable;
    }
    return TListFileLoad::Loaded;
}

}  // namespace orlith
