/*
 * Shows program notifications through the freedesktop notification service on the session bus.
 * Show sends Notify without waiting and records the id from the reply. Listen subscribes once to
 * the service's ActionInvoked and NotificationClosed signals. Because those signals cover every
 * program, only recorded ids count: the default action on one of them emits OpenRequested, and a
 * close removes the id.
 */
#include "ui/main/DesktopNotification.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace orlith {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The action key sent with every notification, and the only key OnActionInvoked answers.
const QString kDefaultAction = QStringLiteral("default");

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

QVariantMap Hints(QSystemTrayIcon::MessageIcon icon) {
    // Urgency is sent as a byte: 2 (critical) for Critical and 1 (normal) for everything else.
    QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("orlith")},
                      {QStringLiteral("urgency"),
                       QVariant::fromValue<uchar>(icon == QSystemTrayIcon::Critical ? 2 : 1)}};
    // NoIcon yields an empty name, so no image hint is sent.
    if (const QString kind = IconName(icon); !kind.isEmpty())
        hints.insert(QStringLiteral("image-path"), kind);
    return hints;
}

// A balloon's text may start with a blank line under its title; a notification already
// sets the title apart.
QString WithoutLeadingBreaks(QString text) {
    // Strips only leading newlines: "\n\nDisk full" becomes "Disk full", while leading spaces
    // stay.
    qsizetype first = 0;
    while (first < text.size() && text[first] == QLatin1Char('\n')) ++first;
    return text.mid(first);
}

}  // namespace

TDesktopNotifications::TDesktopNotifications(QObject* parent) : QObject(parent) {}

void TDesktopNotifications::Show(const QString& title, const QString& text,
                                 QSystemTrayIcon::MessageIcon icon, int timeoutMs) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus nothing is shown and no error is raised.
    if (!bus.isConnected()) return;
    // Subscribes before sending, so the first notification's click is not missed.
    Listen();
    QDBusMessage notify =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Notify's arguments are the app name, replaces-id 0 (a new notification), the app icon,
    // summary, body, action key/label pairs, hints and timeout.
    notify << QStringLiteral("Orlith") << 0U << QStringLiteral("orlith") << title
           << WithoutLeadingBreaks(text) << QStringList{kDefaultAction, tr("Open Orlith")}
           << Hints(icon) << timeoutMs;
    // Not waited for: a slow or missing service must not hold up a check.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher* call) {
                // The reply carries the new id; a failed or invalid reply records nothing, so no
                // action on it will ever open the window.
                const QDBusPendingReply<uint> reply = *call;
                if (reply.isValid()) Open.insert(reply.value());
                call->deleteLater();
            });
}

void TDesktopNotifications::Listen() {
    if (Listening) return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // True only if both subscriptions succeed; otherwise the next Show tries again.
    Listening = bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                            SLOT(OnActionInvoked(uint, QString))) &&
                bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                            SLOT(OnClosed(uint, uint)));
}

void TDesktopNotifications::OnActionInvoked(uint id, const QString& action) {
    if (Open.contains(id) && action == kDefaultAction) emit OpenRequested();
}

void TDesktopNotifications::OnClosed(uint id, uint /*reason*/) {
    // The id is dropped whatever the reason for closing.
    Open.remove(id);
}

}  // namespace orlith
