#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <vector>

namespace orlith::test {

// The desktop's notification service, played by the test on a session bus of its own: it
// keeps what it is asked to show.
class TNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct TShown {
        QString Icon;
        QString Summary;
        QString Body;
        QString AppIcon;
        QStringList Actions;
        QVariantMap Hints;
    };
    std::vector<TShown> Shown;

signals:
    // What the service tells every client: the user chose an action of a notification.
    void ActionInvoked(uint id, const QString& action);

public slots:
    uint Notify(const QString& application, uint replaces, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeoutMs) {
        Q_UNUSED(application);
        Q_UNUSED(replaces);
        Q_UNUSED(timeoutMs);
        // The kind's picture, where the program names one beside its own icon.
        Shown.push_back({hints.value(QStringLiteral("image-path"), icon).toString(), summary, body,
                         icon, actions, hints});
        return static_cast<uint>(Shown.size());
    }
};

}  // namespace orlith::test
