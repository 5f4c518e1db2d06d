#include "core/ConnectionFields.h"

namespace orlith {

std::string RefuseInvalidData(std::string_view error, std::string_view secondLine, bool quiet,
                              TMessageDialog& dialog) {
    if (!quiet)
        dialog.ShowMessageDialog("Invalid Data", std::string(error) + std::string(secondLine),
                                 mkWarning);
    return std::string(error);
}

bool IsConnectionNameFree(const TConnectionTable& table, std::string_view name,
                          bool importInProgress) {
    const std::int32_t skipped =
        importInProgress ? table.ConnectionCount() - 1 : table.SelectedConnection;
    for (std::int32_t i = 0; i < table.ConnectionCount(); ++i) {
        if (i != skipped && table.Dbs[static_cast<std::size_t>(i)].ConnectionName == name)
            return false;
    }
    return true;
}

std::string ValidateConnectionName(const TConnectionTable& table, bool importInProgress,
                                   std::string_view name, bool quiet, TMessageDialog& dialog) {
    if (name.empty())
        return RefuseInvalidData("Connection Name is blank.", "\rPlease enter a Connection Name",
                                 quiet, dialog);
    if (!IsConnectionNameFree(table, name, importInProgress))
        return RefuseInvalidData("Connection Name already in use.",
                                 "\rPlease enter an unique Connection Name.", quiet, dialog);
    return {};
}

std::string ValidateFTPHost(std::string_view host, bool quiet, TMessageDialog& dialog) {
    if (host.empty())
        return RefuseInvalidData("FTP Host is missing.", "\rPlease enter a FTP Host", quiet,
                                 dialog);
    if (!HasValidPort(host))
        return RefuseInvalidData("An invalid port is specified.",
                                 "\rPlease select a valid port or leave it as default.", quiet,
                                 dialog);
    return {};
}

std::string ValidateUsername(std::string_view username, bool quiet, TMessageDialog& dialog) {
    if (username.empty())
        return RefuseInvalidData("Username is missing.", "\rPlease enter a Username", quiet,
                                 dialog);
    return {};
}

std::string ValidateFieldText(TTextField field, std::string_view text, bool quiet,
                              TMessageDialog& dialog) {
    const std::string refusal = RefuseFieldText(field, text);
    return refusal.empty() ? refusal : RefuseInvalidData(refusal, "", quiet, dialog);
}

std::string NormalizeRemoteDirectory(std::string_view directory) {
    std::string normalized(directory);
    if (normalized.empty() || normalized.front() != '/') normalized.insert(normalized.begin(), '/');
    if (normalized.size() > 1 && normalized.back() == '/') normalized.pop_back();
    return normalized;
}

}  // namespace orlith
