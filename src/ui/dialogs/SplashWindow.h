#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <chrono>
#include <functional>

class QLabel;
class QPropertyAnimation;
class QSvgWidget;

namespace orlith {

// The window that stands while the program starts: borderless, on top, centred on the
// screen, the logo and the version. It stands its full time whatever the start-up does
// meanwhile; where the desktop draws opacity it fades in and out.
class TSplashWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kStandTime{3200};
    static constexpr std::chrono::milliseconds kFadeTime{100};

    explicit TSplashWindow(bool fades);

    // Shows it and returns once it has been drawn; its time starts now.
    void Open();
    // Lets the event loop run until the splash has stood its time, then fades it out and
    // closes it. Returns early when the application is told to end meanwhile.
    void WaitAndClose();

    QString VersionText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Fade(qreal to);
    // Runs the event loop until done() holds or the time is up; false when the
    // application was told to end.
    bool RunEventsFor(std::chrono::milliseconds time, const std::function<bool()>& done);

    bool Fades;
    QSvgWidget* Logo;
    QLabel* Version;
    QPropertyAnimation* Fader;
    QElapsedTimer Shown;
};

}  // namespace orlith
