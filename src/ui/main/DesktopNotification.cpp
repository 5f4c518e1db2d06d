#include "ui/main/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

namespace orlith {
namespace {

// Names from the freedesktop icon theme, which every notification service knows.
QString IconName(QSystemTrayIcon::MessageIcon icon) {
    switch (icon) {
        case QSystemTrayIcon::Information:
            return QStringLiteral("dialog-information");
        case QSystemTrayIcon::Warning:
            return QStringLiteral("dialog-warning");
        case QSystemTrayIcon::Critical:
            return QStringLiteral("dialog-error");
        case QSystemTrayIcon::NoIcon:
        default:
            return {};
    }
}

}  // namespace

void ShowDesktopNotification(const QString& title, const QString& text,
                             QSystemTrayIcon::MessageIcon icon, int timeoutMs) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"),
        QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    notify << QStringLiteral("Orlith") << 0U << IconName(icon) << title << text << QStringList()
           << QVariantMap() << timeoutMs;
    // Sent without waiting for the reply: a slow or missing service must not hold up a check.
    bus.send(notify);
}

}  // namespace orlith
