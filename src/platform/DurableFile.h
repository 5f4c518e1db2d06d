#pragma once

#include <string>
#include <string_view>

namespace orlith {

enum class TWriteStage { None, Create, Write };

// Replaces path with bytes so that a crash at any instant leaves either the old file or
// the new one: written beside it, flushed, renamed into place, the rename flushed too.
// On failure, stage and errorNumber say what failed; no partial file remains.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, TWriteStage& stage,
                         int& errorNumber);

// Makes the entries of a folder (creations, renames, deletions) durable.
bool SyncFolder(const std::string& folder);

// The whole file; false with errorNumber when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes, bool& openFailed, int& errorNumber);

}  // namespace orlith
