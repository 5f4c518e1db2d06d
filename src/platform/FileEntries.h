#pragma once

#include <string>

namespace orlith {

// Files by name: whether one is there, removing, renaming, access, and making changes to
// a folder's entries durable.

bool FileExists(const std::string& path);
// True when the file is gone afterwards, also when it was never there.
bool RemoveFile(const std::string& path);
// Replaces `to` in one step, whatever it is (a link is replaced, never followed).
bool RenameFile(const std::string& from, const std::string& to, int& errorNumber);
bool RenameFile(const std::string& from, const std::string& to);
// Makes the entries of a folder (creations, renames, deletions) durable.
bool SyncFolder(const std::string& folder);
// A folder becomes accessible to its owner only, a file readable and writable by its
// owner only.
bool RestrictToOwner(const std::string& path);

}  // namespace orlith
