#pragma once

#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ftp/TestFtpServers.h"

namespace orlith::test {

// Empty when Xvfb, trayer, xdotool, xwininfo and dbus-daemon are all here, else what is
// missing.
std::string WhyNoVirtualDesktop();

// Ends the test early without the desktop tools: skipped, or failed when CI is set.
#define ORLITH_REQUIRE_VIRTUAL_DESKTOP()                                                     \
    if (const std::string whyNot = ::orlith::test::WhyNoVirtualDesktop(); !whyNot.empty()) { \
        if (::orlith::test::RealServersRequired()) FAIL() << whyNot << " (CI is set)";       \
        GTEST_SKIP() << whyNot;                                                              \
    }

// A window as the X tree lists it.
struct TXWindow {
    std::string Id;
    std::string Name;  // empty when it has none
    std::string Class;
};

// An X server of its own (Xvfb on the first free display) and, once asked, a tray host on
// it (trayer, whose window is named "panel") and a session bus. All end with the object.
class TVirtualDesktop {
public:
    static std::unique_ptr<TVirtualDesktop> Start(std::string& error);
    ~TVirtualDesktop();

    bool StartTrayHost(std::string& error);
    // A session bus listening on a socket in folder; its address, empty on failure.
    QString StartSessionBus(const std::filesystem::path& folder, std::string& error);
    QString Display() const;
    // The environment of a program on this display, in xcb mode, on the session bus once
    // there is one.
    QProcessEnvironment Environment(QProcessEnvironment base) const;

    // The windows docked in the tray host's panel; none without a host.
    std::vector<TXWindow> DockedIcons() const;
    // Ids of the viewable windows whose name matches the regular expression.
    std::vector<std::string> VisibleWindowsNamed(const std::string& pattern) const;
    // Types the key (xdotool's name for it, e.g. "Return") into the window.
    void PressKey(const std::string& id, const QString& key) const;
    // Moves the pointer a little into the window and leaves it there.
    void RestPointerOn(const std::string& id) const;
    // Where the window is on the screen; empty when it cannot be told.
    QRect Geometry(const std::string& id) const;

private:
    class TProcess;
    TVirtualDesktop() = default;
    // Standard output of an X tool on this display; empty when it failed.
    std::string Query(const QString& program, const QStringList& arguments) const;

    std::unique_ptr<TProcess> Xvfb;
    std::unique_ptr<TProcess> TrayHost;
    std::unique_ptr<TProcess> SessionBus;
};

}  // namespace orlith::test
