#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlith {

// Text for a terminal: control characters (C0, DEL and C1, a C1 byte outside UTF-8 too) and
// the backslash in C's escaped form (\t, \x1b, \x9b, \u009b, \\), so that server text can neither
// move the cursor, retitle the window nor add a column. Everything else is kept as it is.
std::string VisibleText(std::string_view text);

// The text VisibleText was made from; nothing for a backslash it would not have written.
std::optional<std::string> TextFromVisible(std::string_view visible);

// A message for standard error, as one line: "orlithctl: ", then the text's lines (a dialog
// separates them with CR) joined by blanks, each shown as VisibleText. No line end.
std::string MessageLine(std::string_view text);

}  // namespace orlith
