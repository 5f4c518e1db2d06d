#pragma once

#include <iosfwd>
#include <string>

namespace orlith {

// A password from standard input: on a terminal one line typed without echo (after a
// prompt on err), otherwise the input's text. Either way at most a bounded number of bytes
// is read, so an endless input is refused instead of filling memory; one trailing line end
// is dropped. Throws TRefused for text the password field would not take.
std::string ReadPassword(std::istream& in, std::ostream& err);

}  // namespace orlith
