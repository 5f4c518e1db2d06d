#include "ui/controls/WindowFading.h"

#include <QGuiApplication>
#include <string>

// After Qt's headers: Xlib's macros (None, Bool, Status) would break them.
#include <X11/Xlib.h>

namespace orlith {

bool DesktopFadesWindows() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 ? x11->display() : nullptr;
    if (display == nullptr) return false;
    // A compositing manager owns this selection for the screen it composites.
    const std::string selection = "_NET_WM_CM_S" + std::to_string(XDefaultScreen(display));
    const Atom atom = XInternAtom(display, selection.c_str(), False);
    return XGetSelectionOwner(display, atom) != None;
}

}  // namespace orlith
