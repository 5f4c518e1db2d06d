#include "ui/main/TrayIcon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "ui/main/DesktopNotification.h"

namespace orlith {
namespace {

// A tray host that comes up within the first minute takes the icon within two seconds.
constexpr int kTrayRetries = 30;
constexpr int kTrayRetryMilliseconds = 2'000;
constexpr int kBalloonMilliseconds = 10'000;
constexpr int kBalloonGraceMilliseconds = 1'000;

QString Lines(const std::string& text) {
    QString lines = QString::fromStdString(text);
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

QSystemTrayIcon::MessageIcon BalloonIcon(TBalloonKind kind) {
    switch (kind) {
        case TBalloonKind::None:
            return QSystemTrayIcon::NoIcon;
        case TBalloonKind::Warning:
            return QSystemTrayIcon::Warning;
        case TBalloonKind::Error:
            return QSystemTrayIcon::Critical;
        case TBalloonKind::Information:
        default:
            return QSystemTrayIcon::Information;
    }
}

// The window in which Qt draws the docked icon, when it is docked.
QWidget* DockedIconWindow() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits("QSystemTrayIconSys")) return window;
    return nullptr;
}

// Qt draws the docked icon and the balloon in windows of its own that carry no name. Named
// after the tip and the balloon's title, tray hosts that show names, window lists and
// assistive tools can read them.
void NameQtWindow(const char* className, const QString& name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->inherits(className)) window->setWindowTitle(name);
}

}  // namespace

TTrayIcon::TTrayIcon(QObject* parent)
    : QObject(parent),
      Icon(new QSystemTrayIcon(this)),
      Notifications(new TDesktopNotifications(this)),
      TrayMenu(new QMenu) {
    connect(Notifications, &TDesktopNotifications::OpenRequested, this, &TTrayIcon::OpenRequested);
    const char* files[] = {":/icons/tray-off.svg", ":/icons/tray-off-marked.svg",
                           ":/icons/tray-on.svg", ":/icons/tray-on-unmarked.svg",
                           ":/icons/tray-message.svg"};
    for (std::size_t i = 0; i < Images.size(); ++i)
        Images[i] = QIcon(QString::fromLatin1(files[i]));

    QAction* open = TrayMenu->addAction(tr("Open Orlith"), this, &TTrayIcon::OpenRequested);
    QFont bold = open->font();
    bold.setBold(true);
    open->setFont(bold);
    TrayMenu->addSeparator();
    DisableMonitoring =
        TrayMenu->addAction(tr("Disable Monitoring"), this, &TTrayIcon::MonitoringToggled);
    SuspendSound = TrayMenu->addAction(tr("Suspend Sound"), this, &TTrayIcon::SoundToggled);
    DisableMonitoring->setCheckable(true);
    SuspendSound->setCheckable(true);
    TrayMenu->addSeparator();
    QAction* about = TrayMenu->addAction(tr("About Orlith"), this, &TTrayIcon::AboutRequested);
    WebSite = TrayMenu->addAction(tr("Orlith Web Site"), this, &TTrayIcon::WebSiteRequested);
    WebSite->setVisible(false);
    TrayMenu->addSeparator();
    QAction* exit = TrayMenu->addAction(tr("Exit Orlith"), this, &TTrayIcon::ExitRequested);
    BlockedByDialog = {DisableMonitoring, SuspendSound, about, WebSite, exit};
    connect(TrayMenu, &QMenu::aboutToShow, this, &TTrayIcon::MenuAboutToShow);

    Icon->setContextMenu(TrayMenu);
    Icon->setIcon(Images[tiOffIdle]);
    Icon->setToolTip(QString::fromStdString(TrayTip("")));
    connect(Icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick || r == QSystemTrayIcon::Trigger)
            emit OpenRequested();
    });
}

TTrayIcon::~TTrayIcon() {
    Icon->hide();
    delete TrayMenu;
}

bool TTrayIcon::Available() const {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool TTrayIcon::Add() {
    if (Dock()) return true;
    RetryAdding(kTrayRetries);
    return false;
}

bool TTrayIcon::Dock() {
    if (!Available()) return false;
    Icon->show();
    if (QWidget* docked = DockedIconWindow(); docked && docked->windowHandle())
        docked->windowHandle()->installEventFilter(this);
    NameQtWindow("QSystemTrayIconSys", Icon->toolTip());
    return true;
}

// The panel may start after the program does.
void TTrayIcon::RetryAdding(int triesLeft) {
    if (triesLeft == 0) return;
    QTimer::singleShot(kTrayRetryMilliseconds, this, [this, triesLeft] {
        if (!Dock()) RetryAdding(triesLeft - 1);
    });
}

void TTrayIcon::Update(TTrayImage image, const std::string& statusText) {
    if (image != Shown) {
        Shown = image;
        Icon->setIcon(Images[image]);
    }
    const QString tip = QString::fromStdString(TrayTip(statusText));
    if (Icon->toolTip() == tip) return;
    Icon->setToolTip(tip);
    NameQtWindow("QSystemTrayIconSys", tip);
}

QString TTrayIcon::Tip() const {
    return Icon->toolTip();
}

void TTrayIcon::ShowBalloon(const std::string& title, const std::string& text, TBalloonKind kind) {
    const TBalloon balloon = MakeBalloon(title, text, "info");
    const QString shownTitle = Lines(balloon.Title);
    // Without a docked icon Qt shows no balloon at all.
    if (!Icon->isVisible() || !Available()) {
        Notifications->Show(shownTitle, Lines(balloon.Text), BalloonIcon(kind),
                            kBalloonMilliseconds);
        return;
    }
    Icon->showMessage(shownTitle, Lines(balloon.Text), BalloonIcon(kind), kBalloonMilliseconds);
    NameQtWindow("QBalloonTip", shownTitle);
    // Qt keeps a balloon whose time is up while the pointer rests on it, however long; it
    // goes a moment later all the same, unless a newer balloon has taken its place.
    QTimer::singleShot(kBalloonMilliseconds + kBalloonGraceMilliseconds, this,
                       [this, shown = ++BalloonsShown] {
                           if (shown != BalloonsShown) return;
                           for (QWidget* window : QApplication::topLevelWidgets())
                               if (window->inherits("QBalloonTip") && window->isVisible())
                                   window->close();
                       });
}

void TTrayIcon::SetMenuState(bool monitoringOff, bool soundOff, bool dialogShown) {
    DisableMonitoring->setChecked(monitoringOff);
    SuspendSound->setChecked(soundOff);
    for (QAction* action : BlockedByDialog) action->setEnabled(!dialogShown);
}

void TTrayIcon::SetHomePage(const QString& address) {
    WebSite->setVisible(!address.isEmpty());
}

// A window is never blocked by a modal window it is a transient of.
bool TTrayIcon::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::WindowBlocked) {
        QMetaObject::invokeMethod(
            this,
            [icon = QPointer<QWindow>(static_cast<QWindow*>(watched))] {
                if (icon && QGuiApplication::modalWindow())
                    icon->setTransientParent(QGuiApplication::modalWindow());
            },
            Qt::QueuedConnection);
    }
    return false;
}

}  // namespace orlith
