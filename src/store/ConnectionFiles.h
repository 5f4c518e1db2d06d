#pragma once

#include <string>

#include "store/DataFolders.h"

namespace orlith {

// Files named after a connection ID.
std::string SignatureFilePath(const TDataFolders& folders, const std::string& id);

// Deletes the snapshot file of the ID; silent either way.
void DeleteSignatureFile(const TDataFolders& folders, const std::string& id);

}  // namespace orlith
