#pragma once

#include <string>

#include "store/DataFolders.h"

namespace orlith {

// Files named after a connection ID.
std::string SignatureFilePath(const TDataFolders& folders, const std::string& id);
// A new snapshot waiting for the commit of its events.
std::string PendingSignatureFilePath(const TDataFolders& folders, const std::string& id);

// Deletes the snapshot files of the ID; silent either way.
void DeleteSignatureFile(const TDataFolders& folders, const std::string& id);

}  // namespace orlith
