#pragma once

#include <QString>
#include <QSystemTrayIcon>

namespace orlith {

// A balloon for a desktop without a tray: handed to the notification service on the
// session bus. Without a bus or a service nothing shows, and nothing waits for it.
void ShowDesktopNotification(const QString& title, const QString& text,
                             QSystemTrayIcon::MessageIcon icon, int timeoutMs);

}  // namespace orlith
