#pragma once

#include <string>
#include <string_view>

#include "core/Connection.h"

namespace orlith {

// "ftp://" (or "sftp://") + user + "@" + host + ":" + port, the start of every URL of one
// connection: "anonymous" for an anonymous connection, no user part when the user name is
// empty. The password never goes into a URL: clipboards and saved lists keep what they are
// given, and a client asks for the password itself. The user name is percent-encoded; the
// port is 21 (22 for SFTP) when FTPHost gives none.
std::string FtpUrlStart(const TDb& connection);

// The URL line of one file event: start + the percent-encoded export directory and path.
std::string FtpUrlLine(std::string_view urlStart, std::string_view directory,
                       std::string_view path);

}  // namespace orlith
