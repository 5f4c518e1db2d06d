#pragma once

namespace orlith {

// Screen readers, and the tests that drive the program through them, see a glyph check
// box as a check box: named by its caption (or its accessible name), checked or not, and
// toggled by its action as by a click.
void InstallBitCheckBoxAccessible();

}  // namespace orlith
