#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QProcess>
#include <chrono>
#include <filesystem>

#include "app/NotificationService.h"
#include "app/VirtualDesktop.h"
#include "support/TestEnvironment.h"

namespace orlith {
namespace {

constexpr int kToolMs = 20'000;
constexpr int kDockMs = 20'000;
// The first scheduled check comes one scan interval, the shortest being a minute, after
// the start.
constexpr int kFirstCheckMs = 100'000;
// The status message of an alert shows for five seconds.
constexpr int kMessageEndMs = 15'000;
// A balloon shows for ten seconds, a pointer resting on it keeps it a second longer.
constexpr int kBalloonEndMs = 20'000;

// The real orlith on a virtual X display, with or without a tray host, watching one
// directory of a pyftpdlib server.
class TrayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORLITH_REQUIRE_VIRTUAL_DESKTOP();
        ORLITH_REQUIRE_TEST_SERVER(test::TServerKind::Pyftpdlib);
        test::EnsureQtApplication();
        std::string error;
        Desktop = test::TVirtualDesktop::Start(error);
        ASSERT_TRUE(Desktop) << error;
        Server = test::TTestFtpServer::Start(test::TServerKind::Pyftpdlib, Served.Path(), error);
        ASSERT_TRUE(Server) << error;
    }
    void TearDown() override {
        if (Orlith) {
            Orlith->kill();
            Orlith->waitForFinished(5'000);
        }
    }

    // orlithctl's exit code and standard output; -1 when it did not end in time.
    std::pair<int, std::string> Ctl(const QStringList& arguments) {
        QProcess ctl;
        ctl.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        ctl.start(ORLITHCTL_PATH, arguments);
        if (!ctl.waitForFinished(kToolMs)) return {-1, {}};
        return {ctl.exitCode(), ctl.readAllStandardOutput().toStdString()};
    }
    // One monitored connection that balloons about additions, seen once, checked every
    // minute.
    void WatchTheServer() {
        const QString host = QString::fromStdString(Server->HostPort());
        for (const QStringList& arguments :
             {QStringList{"add", "Site", host, "--anonymous"},
              QStringList{"set", "Site", "AlertOnAdded=1", "NotifyPopupChecked=1",
                          "NotifySoundChecked=0", "NotifyLaunchAppChecked=0"},
              QStringList{"enable", "Site"},
              QStringList{"prefs", "ScanInterval=1", "ScanEnabled=1"},
              QStringList{"check", "Site"}})
            ASSERT_EQ(Ctl(arguments).first, 0) << arguments.join(' ').toStdString();
    }
    void StartOrlith() {
        const auto runtime = Home.Root() / "run";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        QProcessEnvironment environment =
            Desktop->Environment(QProcessEnvironment::systemEnvironment());
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        Orlith = std::make_unique<QProcess>();
        Orlith->setProcessEnvironment(environment);
        Orlith->setProcessChannelMode(QProcess::ForwardedChannels);
        Orlith->start(ORLITH_PATH, {});
        ASSERT_TRUE(Orlith->waitForStarted(kToolMs));
    }
    void StartTrayHost() {
        std::string error;
        ASSERT_TRUE(Desktop->StartTrayHost(error)) << error;
    }
    // The one icon in the panel, once it has docked and carries this tip.
    bool WaitForIcon(const std::string& tip, int timeoutMs) {
        return test::WaitUntil(
            [&] {
                const auto icons = Desktop->DockedIcons();
                return icons.size() == 1 && icons[0].Class == "Orlith" && icons[0].Name == tip;
            },
            timeoutMs);
    }

    test::TTempHome Home;
    test::TTempDir Served;
    std::unique_ptr<test::TVirtualDesktop> Desktop;
    std::unique_ptr<test::TTestFtpServer> Server;
    std::unique_ptr<QProcess> Orlith;
};

// A file appears on the server; the scheduled check finds it and says so in a balloon at
// the docked icon, whose tip tells of the alert and then of idleness again; the balloon
// goes after its time even with the pointer on it.
TEST_F(TrayTest, ACheckThatFindsAnAdditionShowsABalloonAtTheIcon) {
    WatchTheServer();
    StartTrayHost();
    StartOrlith();
    ASSERT_TRUE(WaitForIcon("ORLITH: Idle", kDockMs)) << "the icon did not dock";
    test::WriteFile(Served.Path() / "release-1.0.tar.gz", "new");

    std::vector<std::string> balloons;
    ASSERT_TRUE(test::WaitUntil(
        [&] {
            balloons = Desktop->VisibleWindowsNamed("^Alert for connection: Site$");
            return !balloons.empty();
        },
        kFirstCheckMs))
        << "no balloon";
    EXPECT_EQ(balloons.size(), 1U);
    EXPECT_TRUE(WaitForIcon("ORLITH: Alert on server Site...", kToolMs));
    // Beside the icon: under the panel, its arrow at the icon.
    const auto icons = Desktop->DockedIcons();
    ASSERT_EQ(icons.size(), 1U);
    const QRect icon = Desktop->Geometry(icons[0].Id);
    const QRect balloon = Desktop->Geometry(balloons[0]);
    EXPECT_TRUE(balloon.left() <= icon.center().x() && icon.center().x() <= balloon.right())
        << "icon at x " << icon.center().x() << ", balloon from " << balloon.left() << " to "
        << balloon.right();
    EXPECT_GE(balloon.top(), icon.top());

    // A balloon under a still pointer goes all the same.
    Desktop->RestPointerOn(balloons[0]);
    EXPECT_TRUE(test::WaitUntil(
        [&] { return Desktop->VisibleWindowsNamed("^Alert for connection: Site$").empty(); },
        kBalloonEndMs))
        << "the balloon stayed under the pointer";
    EXPECT_TRUE(WaitForIcon("ORLITH: Idle", kMessageEndMs));
    const auto [listed, list] = Ctl({"list"});
    EXPECT_EQ(listed, 0);
    // Added, modified and deleted counts, then the listing method and the TLS columns.
    EXPECT_NE(list.find("\t1\t0\t0\tauto\toff\t\n"), std::string::npos) << list;
}

// Started before any tray host, the program shows its window; the icon docks as soon as
// a host comes up.
TEST_F(TrayTest, WithoutATrayTheWindowShowsAndTheIconDocksOnceAHostComesUp) {
    StartOrlith();
    ASSERT_TRUE(
        test::WaitUntil([&] { return !Desktop->VisibleWindowsNamed("^Orlith$").empty(); }, kDockMs))
        << "the window did not show";
    EXPECT_TRUE(Desktop->DockedIcons().empty());
    StartTrayHost();
    EXPECT_TRUE(WaitForIcon("ORLITH: Idle", kDockMs)) << "the icon did not dock";
}

// Without a tray host the balloon goes to the desktop's notification service.
TEST_F(TrayTest, WithoutATrayTheBalloonBecomesADesktopNotification) {
    std::string error;
    const QString address = Desktop->StartSessionBus(Home.Root(), error);
    ASSERT_FALSE(address.isEmpty()) << error;
    QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("notifications"));
    test::TNotificationService service;
    ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                                   QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.Notifications")));
    WatchTheServer();
    StartOrlith();
    test::WriteFile(Served.Path() / "release-1.0.tar.gz", "new");

    ASSERT_TRUE(test::WaitUntil([&] { return !service.Shown.empty(); }, kFirstCheckMs))
        << "no notification";
    ASSERT_EQ(service.Shown.size(), 1U);
    EXPECT_EQ(service.Shown[0].Summary, "Alert for connection: Site");
    EXPECT_EQ(service.Shown[0].Body, "1 file was added.");
    EXPECT_EQ(service.Shown[0].Icon, "dialog-warning");
    EXPECT_EQ(service.Shown[0].AppIcon, "orlith");
    EXPECT_EQ(service.Shown[0].Hints.value("desktop-entry").toString(), "orlith");
    EXPECT_EQ(service.Shown[0].Actions.value(0), "default");
    EXPECT_TRUE(Desktop->DockedIcons().empty());
    QDBusConnection::disconnectFromBus(QStringLiteral("notifications"));
}

// A data folder that cannot be made: the error shows before any window, and once it is
// answered the program ends with a failure.
TEST_F(TrayTest, ADataFolderThatCannotBeMadeEndsTheProgramAfterItsMessage) {
    std::filesystem::create_directories(Home.DataHome());
    test::WriteFile(Home.DataHome() / "Orlith", "a file where the folder belongs");
    StartOrlith();
    std::vector<std::string> error;
    ASSERT_TRUE(test::WaitUntil(
        [&] {
            error = Desktop->VisibleWindowsNamed("^Error: Directory creation failed$");
            return !error.empty();
        },
        kToolMs));
    Desktop->PressKey(error.front(), "Return");
    ASSERT_TRUE(Orlith->waitForFinished(kToolMs));
    EXPECT_NE(Orlith->exitCode(), 0);
    EXPECT_TRUE(Desktop->DockedIcons().empty());
}

}  // namespace
}  // namespace orlith
