#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Connection.h"
#include "scan/FtpClient.h"
#include "scan/SftpClient.h"
#include "store/Preferences.h"

namespace orlith {

// What the worker and the comparison read of the checked connection: copies taken when
// the check starts, so nothing changes under a running session.
struct TCheckContext {
    std::string ConnectionName;
    std::string RemoteDirectory;
    std::uint8_t Protocol = prFtp;
    bool AlertOnAdded = false;
    bool AlertOnDeleted = false;
    bool AlertOnModified = false;
    bool AlertOnErrorRaising = false;
    bool AlertOnErrorFixing = false;
    bool ScanRecursive = false;
    TListingMethod ListingMethod = TListingMethod::Automatic;
    // The automatic method found the recursive listing failing earlier on the check's day.
    bool RecursiveListingFailedToday = false;
    bool InitialAdd = false;
    bool FilterDirItems = false;
    bool FilterLinkItems = false;
    std::int32_t FileFilterMode = 0;
    std::vector<std::string> IgnoredDirectories;
    std::vector<std::string> FilterExtensions;

    bool operator==(const TCheckContext&) const = default;
};

TCheckContext BuildCheckContext(const TDb& db);

// The login of a check: anonymous logins send the anonymous e-mail address.
TFtpLogin BuildLogin(const TDb& db, const TPreferences& preferences);

// The SFTP login of a check; a host without a port is reached on port 22.
TSftpLogin BuildSftpLogin(const TDb& db, const std::string& knownHostsFile);

// One leading and one trailing "/" dropped from each line; empty lines left out.
std::vector<std::string> NormalizeIgnoredDirectories(const std::string& directoryFilter);
// Trimmed, empty lines left out, a "." put in front where missing.
std::vector<std::string> NormalizeFilterExtensions(const std::string& fileFilter);

}  // namespace orlith
