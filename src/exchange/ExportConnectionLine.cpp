#include "exchange/ExportConnectionLine.h"

#include "core/ConnectionFields.h"
#include "core/ListingMethod.h"

namespace orlith {
namespace {

std::string Flag(bool on) {
    return on ? "1" : "0";
}

}  // namespace

std::optional<std::string> ExportConnectionLine(const TDb& db, const TExportListFiles& lists,
                                                bool withPassword) {
    // In the import's order: fields 1 to 26.
    const std::string fields[] = {db.ConnectionName,
                                  db.FTPHost,
                                  db.FTPUsername,
                                  withPassword ? db.FTPPassword : std::string(),
                                  db.RemoteDirectory,
                                  Flag(db.ScanRecursive),
                                  Flag(db.InitialAdd),
                                  Flag(db.AlertOnModified),
                                  Flag(db.AlertOnDeleted),
                                  Flag(db.AlertOnAdded),
                                  Flag(db.AlertOnErrorRaising),
                                  Flag(db.AlertOnErrorFixing),
                                  Flag(db.NotifyPopupChecked),
                                  Flag(db.NotifySoundChecked),
                                  db.NotifySound,
                                  Flag(db.NotifyLaunchAppChecked),
                                  db.NotifyLaunchApp,
                                  Flag(db.FileFilterMode == 1),
                                  lists.FileTypes,
                                  lists.Directories,
                                  Flag(db.FilterDirItems),
                                  Flag(db.FilterLinkItems),
                                  Flag(db.MonitoredConnection),
                                  std::string(ListingMethodWord(db.ListingMethod)),
                                  TlsModeName(db.TLSMode),
                                  db.TLSFingerprint};
    std::string line;
    for (const std::string& field : fields) {
        if (field.find_first_of("\t\r\n") != std::string::npos) return std::nullopt;
        if (&field != &fields[0]) line += '\t';
        line += field;
    }
    return line;
}

std::string ExportListFileText(std::string_view filter) {
    std::string text;
    for (const char c : filter)
        if (c != '\r') text += c;
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

}  // namespace orlith
