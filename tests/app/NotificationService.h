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
    };
    std::vector<TShown> Shown;

public slots:
    uint Notify(const QString& application, uint replaces, const QString& icon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeoutMs) {
        Q_UNUSED(application);
        Q_UNUSED(replaces);
        Q_UNUSED(actions);
        Q_UNUSED(hints);
        Q_UNUSED(timeoutMs);
        Shown.push_back({icon, summary, body});
        return static_cast<uint>(Shown.size());
    }
};

}  // namespace orlith::test
