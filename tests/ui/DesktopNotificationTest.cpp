#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/NotificationService.h"
#include "ui/main/DesktopNotification.h"

namespace orlith {

// The notifications of a desktop without a tray, against a notification service played
// by the test on a session bus of its own.
class DesktopNotificationTest : public QObject {
    Q_OBJECT

    static constexpr int kWaitMs = 10'000;
    QTemporaryDir Folder;
    QProcess Bus;
    test::TNotificationService Service;

    bool WaitForShown(std::size_t count) {
        return QTest::qWaitFor([&] { return Service.Shown.size() >= count; }, kWaitMs);
    }

private slots:
    // The program's own bus must be named before the first use of the session bus.
    void initTestCase() {
        Bus.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
             QStringLiteral("--print-address=1"),
             QStringLiteral("--address=unix:path=") + Folder.filePath(QStringLiteral("bus"))});
        if (!Bus.waitForStarted(kWaitMs)) QSKIP("dbus-daemon is not installed");
        QVERIFY(QTest::qWaitFor([&] { return Bus.canReadLine(); }, kWaitMs));
        const QByteArray address = Bus.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QDBusConnection service =
            QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("service"));
        QVERIFY(service.registerObject(
            QStringLiteral("/org/freedesktop/Notifications"), &Service,
            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
    }
    void cleanupTestCase() {
        QDBusConnection::disconnectFromBus(QStringLiteral("service"));
        Bus.kill();
        Bus.waitForFinished(kWaitMs);
    }

    // Named after the program, its title first, the kind's picture kept as the image.
    void ANotificationNamesTheProgram() {
        TDesktopNotifications notifications;
        notifications.Show("Alert for connection: Site", "\n\n1 file was added.",
                           QSystemTrayIcon::Critical, 10'000);
        QVERIFY(WaitForShown(1));
        const auto& shown = Service.Shown.back();
        QCOMPARE(shown.AppIcon, QStringLiteral("orlith"));
        QCOMPARE(shown.Summary, QStringLiteral("Alert for connection: Site"));
        QCOMPARE(shown.Body, QStringLiteral("1 file was added."));
        QCOMPARE(shown.Hints.value("desktop-entry").toString(), QStringLiteral("orlith"));
        QCOMPARE(shown.Hints.value("image-path").toString(), QStringLiteral("dialog-error"));
        QCOMPARE(shown.Hints.value("urgency").value<uchar>(), uchar{2});
        QCOMPARE(shown.Actions, QStringList({"default", "Open Orlith"}));
    }

    // Choosing the notification opens the window; the service's word about another
    // program's notification, or another action, does not.
    void TheDefaultActionOfOurNotificationOpensTheWindow() {
        TDesktopNotifications notifications;
        QSignalSpy opened(&notifications, &TDesktopNotifications::OpenRequested);
        const std::size_t before = Service.Shown.size();
        notifications.Show("Alert", "text", QSystemTrayIcon::Warning, 10'000);
        QVERIFY(WaitForShown(before + 1));
        const auto ours = static_cast<uint>(Service.Shown.size());  // the service's id
        // The id comes back in Notify's reply, some time after the notification shows.
        QVERIFY(QTest::qWaitFor(
            [&] {
                emit Service.ActionInvoked(ours, QStringLiteral("default"));
                return opened.wait(100);
            },
            kWaitMs));
        const auto count = opened.count();
        emit Service.ActionInvoked(ours + 100, QStringLiteral("default"));
        emit Service.ActionInvoked(ours, QStringLiteral("other"));
        QTest::qWait(500);
        QCOMPARE(opened.count(), count);
    }
};

}  // namespace orlith

QTEST_MAIN(orlith::DesktopNotificationTest)
#include "DesktopNotificationTest.moc"
