#pragma once

#include <string>
#include <string_view>

#include "platform/WholeFile.h"

namespace orlith {

enum class TWriteStage { None, Create, Write };

// Where the new content waits before it is renamed into place.
enum class TBesideFile {
    // path + ".new", emptied first: what a crash left there is overwritten by the next
    // write.
    Fixed,
    // A hidden file with a unique name, made for this write: in a folder others write to,
    // nothing planted there is followed or overwritten.
    Unique,
};

// Replaces path with bytes so that a crash at any instant leaves either the old file or
// the new one: written beside it, flushed, renamed into place, the rename flushed too.
// The new file is readable by its owner only; the rename replaces a link at path rather
// than following it. On failure, stage and errorNumber say what failed; no beside file
// remains.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, TBesideFile beside,
                         TWriteStage& stage, int& errorNumber);

// The same with content too large to be held whole.
bool WriteFileAtomically(const std::string& path, const TWriteContent& writeContent,
                         TBesideFile beside, TWriteStage& stage, int& errorNumber);

}  // namespace orlith
