#pragma once

class QLineEdit;

namespace orlith {

// The edit masks a password with the program's asterisk instead of the style's dot. Done
// through the style, not a style sheet: a sheet would take over the edit's colours, and
// the focus colour with them.
void UseAsteriskPasswordCharacter(QLineEdit& edit);

}  // namespace orlith
