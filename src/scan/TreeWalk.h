#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/TextLines.h"
#include "scan/FtpClient.h"

namespace orlith {

// What a walk may take on before it gives up rather than compare part of a tree.
struct TWalkLimits {
    std::size_t MaxDepth = 64;
    std::size_t MaxDirectories = 100'000;
    // All the walk's listings together, as one recursive listing may hold.
    std::size_t MaxBytes = std::size_t{1} << 30;
};

enum class TWalkEnd {
    Listed,
    // The session broke (the connection, the login, the data connection) or a listing did
    // not end with 226 for another reason than the directory's own; the last reply says why.
    Failed,
    TooDeep,
    TooManyDirectories,
    TooLarge,
    // A path longer than a snapshot may hold: the snapshot would refuse it anyway.
    PathTooLong,
    // A directory's name holds a line break, which no command can carry.
    UnsendableName,
};

// The names of the subdirectories a long listing holds ("." and ".." left out; links are
// not directories), in byte order.
std::vector<std::string> SubdirectoryNames(const TTextLines& listing);
// True when the listing holds a section header of a recursive listing.
bool HoldsSectionHeader(const TTextLines& listing);

// True for the replies that say one directory cannot be entered or listed (450, 550), as
// opposed to those that say the session broke (421, 530, 500, 502...).
bool RefusesDirectory(int code);

// Lists the current directory, root (made absolute by PWD where the server answers it), then each
// subdirectory depth-first in name order, one "LIST -la" each over the one control connection, into
// the lines and "./path:" section headers a recursive listing of the same tree gives. A
// subdirectory the server refuses to enter or list is left out of the listing and its path,
// relative to root, added to unread: what it held is not known, so it is not reported gone.
TWalkEnd WalkTree(TFtpClient& client, const std::string& root, const TWalkLimits& limits,
                  TTextLines& listing, std::vector<std::string>& unread);

// The status text of a walk that reached a bound; empty for the other ends.
std::string WalkBoundText(TWalkEnd end, const TWalkLimits& limits);

}  // namespace orlith
