#pragma once

#include <string>
#include <vector>

#include "core/TextLines.h"
#include "scan/ListingParser.h"
#include "scan/SftpClient.h"
#include "scan/TreeWalk.h"

namespace orlith {

// Lists root (an absolute path the session entered) and, when recursive, every directory
// below it depth-first, straight into snapshot lines: kind and path, 0x08, size, 0x09, the
// modification time (UTC, to the second) as days with "." for the decimal point. They are
// the lines a Unix listing of the same tree gives, but for the seconds a listing lacks.
// Attributes are lstat's, so a link is a link with its target. A subdirectory the server
// refuses or that is gone is left out and its path, relative to root, added to unread.
TWalkEnd WalkSftpTree(TSftpClient& client, const std::string& root, bool recursive,
                      const TWalkLimits& limits, TTextLines& snapshot,
                      std::vector<std::string>& unread);

// The walk's lines with the user's decimal separator, as BuildSnapshot gives them.
TSnapshotBuild AdoptSftpSnapshot(const TTextLines& walked, char decimalSeparator,
                                 TTextLines& snapshot);

}  // namespace orlith
