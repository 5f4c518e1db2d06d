/*
 * Shows a borderless, always-on-top splash with the logo and the version, and keeps it up for a
 * fixed time while start-up goes on. Open centres the window, optionally starts a fade-in from
 * zero opacity, starts the Shown clock, and waits until the window is exposed, or at most one
 * second. WaitAndClose waits out the rest of kStandTime, fades out, then closes. Both wait through
 * RunEventsFor, a nested event loop that polls a predicate every 5 ms and has a precise deadline.
 * Open must come first, because WaitAndClose measures from the Shown clock that Open starts.
 */
#include "ui/dialogs/SplashWindow.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSvgWidget>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "core/ProgramVersion.h"
#include "ui/controls/Palette.h"

namespace orlith {
namespace {

using std::chrono::milliseconds;

constexpr QSize kClient{293, 133};
// Inset by one pixel on each side (1 + 291 + 1 = 293), so the logo does not cover the frame that
// paintEvent draws.
constexpr QRect kLogo{1, 1, 291, 96};
constexpr QRect kVersion{12, 104, 269, 20};
constexpr milliseconds kFirstPaintWait{1000};
constexpr milliseconds kPollInterval{5};

}  // namespace

TSplashWindow::TSplashWindow(bool fades)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Fades(fades),
      Logo(new QSvgWidget(QStringLiteral(":/icons/splash-logo.svg"), this)),
      Version(new QLabel(this)),
      Fader(new QPropertyAnimation(this, "windowOpacity", this)) {
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(tr("Orlith"));
    setFixedSize(kClient);
    Logo->setGeometry(kLogo);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Colours().Text);
    Version->setPalette(colours);
    Version->setGeometry(kVersion);
    Version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Version->setText(tr("Version: ") + QString::fromStdString(GetProgramVersion()));
    Fader->setDuration(static_cast<int>(kFadeTime.count()));
}

void TSplashWindow::Open() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    if (Fades) setWindowOpacity(0.0);
    show();
    raise();
    Shown.start();
    if (Fades) Fade(1.0);
    // Drawn before the start-up goes on, so that it is seen while the store loads.
    RunEventsFor(kFirstPaintWait, [this] { return windowHandle() && windowHandle()->isExposed(); });
}

void TSplashWindow::WaitAndClose() {
    // Can be negative when start-up took longer than kStandTime; for example, 4000 ms elapsed
    // gives -800, which RunEventsFor clamps to 0.
    const milliseconds left = kStandTime - milliseconds(Shown.elapsed());
    // The predicate never holds, so only the deadline or an application exit ends the wait; on
    // exit there is no fade.
    if (RunEventsFor(left, [] { return false; }) && Fades) {
        Fade(0.0);
        // Waits at most 4 × 100 = 400 ms for the fade-out animation to stop.
        RunEventsFor(kFadeTime * 4,
                     [this] { return Fader->state() == QAbstractAnimation::Stopped; });
    }
    close();
}

QString TSplashWindow::VersionText() const {
    return Version->text();
}

void TSplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Colours().Page);
    painter.setPen(Colours().Frame);
    // The one-pixel shrink keeps the right and bottom frame lines inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TSplashWindow::Fade(qreal to) {
    Fader->stop();
    Fader->setStartValue(windowOpacity());
    Fader->setEndValue(to);
    Fader->start();
}

bool TSplashWindow::RunEventsFor(milliseconds time, const std::function<bool()>& done) {
    // exec() gives this back only when the loop ends itself; QCoreApplication::exit()
    // ends it with its own code (or -1 once the application is ending).
    constexpr int kOwnEnd = 1;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.exit(kOwnEnd);
    });
    poll.start(kPollInterval);
    // Precise: a coarse timer may fire early, and the splash would not stand its time.
    QTimer::singleShot(std::max(time, milliseconds(0)), Qt::PreciseTimer, &loop,
                       [&loop] { loop.exit(kOwnEnd); });
    return loop.exec() == kOwnEnd;
}

}  // namespace orlith
