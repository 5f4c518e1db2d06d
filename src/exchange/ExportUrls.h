#pragma once

#include <string>
#include <string_view>

#include "core/Connection.h"

namespace orlith {

// "ftp://" + user + ":" + password + "@" + host + ":" + port, the start of every URL of
// one connection. An anonymous connection logs in as "anonymous" with the anonymous
// password (the preference, or the default address when that is empty). User and
// password are percent-encoded; the port is 21 when FTPHost gives none.
std::string FtpUrlStart(const TDb& connection, std::string_view anonymousPassword);

// The URL line of one file event: start + the percent-encoded export directory and path.
std::string FtpUrlLine(std::string_view urlStart, std::string_view directory,
                       std::string_view path);

}  // namespace orlith
