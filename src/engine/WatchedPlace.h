#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Connection.h"

namespace orlith {

class TOrlith;

// Where a connection looks and as whom. The window fixes them when the connection is made;
// orlithctl set changes them under these field names: Host, Username, RemoteDirectory,
// Recursive.
struct TWatchedPlace {
    std::string FTPHost;
    std::string FTPUsername;
    std::string RemoteDirectory;
    bool ScanRecursive = false;

    bool operator==(const TWatchedPlace&) const = default;
};

TWatchedPlace WatchedPlaceOf(const TDb& db);

std::vector<std::string_view> WatchedPlaceFieldNames();
// Every field as its name and the text SetWatchedPlaceField takes for it.
std::vector<std::pair<std::string_view, std::string>> WatchedPlaceFieldTexts(
    const TWatchedPlace& place);
// Sets one field from text held to its field's rule; the reason for a refusal, or empty.
std::string SetWatchedPlaceField(TWatchedPlace& place, std::string_view name,
                                 std::string_view value);

// The new-connection dialog's checks on the fields of place that differ from stored: host
// and user name are trimmed and checked loudly, the directory trimmed and normalised.
// False when refused.
bool AcceptWatchedPlace(TOrlith& engine, const TWatchedPlace& stored, TWatchedPlace& place);

enum class TPlaceChange { None, Login, Place };

// Stores an accepted place into SelectedConnection and saves it. A change of what is
// watched (host, directory, recursion) forgets the snapshot and clears the counters as
// Reset does, so the next check starts afresh instead of reporting the old place's
// entries as deleted and the new one's as added; it returns Place then.
TPlaceChange StoreWatchedPlace(TOrlith& engine, const TWatchedPlace& place);

}  // namespace orlith
