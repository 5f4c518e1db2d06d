#pragma once

#include <string>
#include <string_view>

namespace orlith {

// Percent-encoding (RFC 3986) of the parts of an ftp:// URL that come from the user or
// the server. Every byte outside the kept set becomes "%" and two upper-case hex digits,
// so UTF-8 text is encoded byte by byte.

// A user name or password: keeps unreserved characters and sub-delims; ":" is encoded
// as well, since the first ":" of the user information ends the user name.
std::string PercentEncodeUserInfo(std::string_view text);

// A path: keeps unreserved characters, sub-delims, ":", "@" and the "/" between
// segments; ";" is encoded as well, since ftp URLs give ";type=" a meaning.
std::string PercentEncodePath(std::string_view path);

}  // namespace orlith
