#pragma once

namespace orlith {

// Whether the desktop draws a top-level window's opacity, so that a fade is seen: on X
// only while a compositing manager runs. Elsewhere a window stands opaque.
bool DesktopFadesWindows();

}  // namespace orlith
