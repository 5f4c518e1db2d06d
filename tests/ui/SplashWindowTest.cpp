/*
 * Checks the splash window through its public calls: Open shows it exposed, frameless, on top and
 * centred on the primary screen, and WaitAndClose blocks for its stand time and then hides it. The
 * data-driven case runs both with and without fading, while a timer counts ticks during the wait.
 */
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

#include "core/ProgramVersion.h"
#include "ui/dialogs/SplashWindow.h"

namespace orlith {

// The splash as the start-up uses it: open, then wait for it to stand its time.
class SplashWindowTest : public QObject {
    Q_OBJECT

private slots:
    void OpensDrawnCentredAndOnTop() {
        TSplashWindow splash(false);
        splash.Open();
        QVERIFY(splash.windowHandle()->isExposed());
        QCOMPARE(splash.size(), QSize(293, 133));
        QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(splash.geometry().center(), screen.center());
        QCOMPARE(splash.VersionText(),
                 QStringLiteral("Version: ") + QString::fromStdString(GetProgramVersion()));
        // Besides matching GetProgramVersion, the text must read as two dot-separated numbers,
        // such as "Version: 3.14".
        QVERIFY(QRegularExpression(QStringLiteral("^Version: \\d+\\.\\d+$"))
                    .match(splash.VersionText())
                    .hasMatch());
    }

    void StandsItsTimeWhileEventsRun_data() {
        QTest::addColumn<bool>("fades");
        QTest::addColumn<qreal>("opacityAtEnd");
        QTest::newRow("opaque") << false << 1.0;
        // A fading splash ends fully transparent; an opaque one keeps opacity 1.0.
        QTest::newRow("fading") << true << 0.0;
    }
    // Start-up lasts at least the splash's time, and timers keep firing meanwhile; a fade
    // in has ended well before the fade out.
    void StandsItsTimeWhileEventsRun() {
        QFETCH(bool, fades);
        QFETCH(qreal, opacityAtEnd);
        TSplashWindow splash(fades);
        QElapsedTimer waited;
        waited.start();
        splash.Open();
        int ticks = 0;
        qreal opacityMeanwhile = -1;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] {
            // The tenth tick comes about one second in, when opacity must already be full.
            if (++ticks == 10) opacityMeanwhile = splash.windowOpacity();
        });
        tick.start(100);
        splash.WaitAndClose();
        QVERIFY(waited.elapsed() >= TSplashWindow::kStandTime.count());
        // Twenty 100 ms ticks mean WaitAndClose kept the event loop running for about two seconds.
        QVERIFY2(ticks >= 20, qPrintable(QString::number(ticks)));
        QCOMPARE(opacityMeanwhile, 1.0);
        QCOMPARE(splash.windowOpacity(), opacityAtEnd);
        QVERIFY(!splash.isVisible());
    }
};

}  // namespace orlith

QTEST_MAIN(orlith::SplashWindowTest)
#include "SplashWindowTest.moc"
