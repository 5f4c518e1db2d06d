#pragma once

#include <QIcon>
#include <QObject>
#include <array>
#include <cstdint>
#include <string>

#include "alerts/TrayState.h"

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace orlith {

// The program's place in the notification area: the five images, the tip, the balloons
// and the menu. Without a tray host the program still runs: the icon docks when a host
// appears within the first minute, and balloons go to the desktop's notifications.
class TDesktopNotifications;

class TTrayIcon : public QObject {
    Q_OBJECT

public:
    explicit TTrayIcon(QObject* parent = nullptr);
    ~TTrayIcon() override;

    // Shows the icon once there is a tray; true when there is one now.
    bool Add();
    bool Available() const;
    void Update(TTrayImage image, const std::string& statusText);
    void ShowBalloon(const std::string& title, const std::string& text, TBalloonKind kind);
    // The switches' check marks and whether the message dialog blocks the menu.
    void SetMenuState(bool monitoringOff, bool soundOff, bool dialogShown);
    // The Web Site item shows only when there is a home page to open.
    void SetHomePage(const QString& address);
    QMenu* Menu() const { return TrayMenu; }
    TTrayImage Image() const { return Shown; }
    QString Tip() const;

signals:
    void OpenRequested();
    void MonitoringToggled();
    void SoundToggled();
    void AboutRequested();
    void WebSiteRequested();
    void ExitRequested();
    void MenuAboutToShow();

protected:
    // A modal dialog blocks every window of the program, the docked icon's too; the icon
    // is set free again, so a right click opens the menu, whose items but Open then wait.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the icon when a tray host is there; true when it is.
    bool Dock();
    void RetryAdding(int triesLeft);

    QSystemTrayIcon* Icon;
    TDesktopNotifications* Notifications;
    QMenu* TrayMenu;
    QAction* DisableMonitoring;
    QAction* SuspendSound;
    // Everything but Open waits while the message dialog shows.
    QAction* WebSite;
    std::array<QAction*, 5> BlockedByDialog{};
    std::array<QIcon, 5> Images;
    TTrayImage Shown = tiOffIdle;
    std::uint64_t BalloonsShown = 0;
};

}  // namespace orlith
