#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QSystemTrayIcon>

namespace orlith {

// Balloons for a desktop without a tray: handed to the notification service on the session
// bus, named after the program (its icon and desktop entry), with a default action that
// opens the window. Without a bus or a service nothing shows, and nothing waits for it.
class TDesktopNotifications : public QObject {
    Q_OBJECT

public:
    explicit TDesktopNotifications(QObject* parent = nullptr);

    void Show(const QString& title, const QString& text, QSystemTrayIcon::MessageIcon icon,
              int timeoutMs);

signals:
    // The user chose a notification of ours (its default action).
    void OpenRequested();

private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnClosed(uint id, uint reason);

private:
    void Listen();

    // The ids the service gave our notifications that are still open: the service's
    // signals tell of every program's notifications.
    QSet<uint> Open;
    bool Listening = false;
};

}  // namespace orlith
