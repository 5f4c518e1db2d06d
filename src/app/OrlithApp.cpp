#include "app/OrlithApp.h"

#include <QApplication>
#include <QDesktopServices>
#include <QScreen>
#include <QUrl>

#include "alerts/AlertCenter.h"
#include "core/ProgramVersion.h"
#include "store/SettingsStore.h"
#include "ui/dialogs/Help.h"
#include "ui/dialogs/SplashWindow.h"
#include "ui/main/ResultsPage.h"
#include "ui/main/SettingsPage.h"

namespace orlith {

TOrlithApp::TOrlithApp() {
    QObject::connect(&Tray, &TTrayIcon::OpenRequested, &MainWindow, &TMainWindow::Open);
    QObject::connect(&Tray, &TTrayIcon::ExitRequested, [this] { Exit(); });
    QObject::connect(&Tray, &TTrayIcon::MonitoringToggled, &MainWindow,
                     &TMainWindow::ToggleMonitoring);
    QObject::connect(&Tray, &TTrayIcon::SoundToggled, &MainWindow, &TMainWindow::ToggleSound);
    MainWindow.StopAlertSound = [this] {
        if (Alerts) Alerts->StopSound();
    };
    QObject::connect(&Tray, &TTrayIcon::MenuAboutToShow, [this] {
        if (Engine)
            Tray.SetMenuState(!Engine->State().ScanEnabled, !Engine->State().SoundEnabled,
                              Dialog.isVisible());
    });
    MainWindow.ExitRequested = [this] { Exit(); };
    QObject::connect(&MainWindow, &TMainWindow::HelpRequested, [this] { OpenHelpOfWindow(); });
    QObject::connect(&MainWindow, &TMainWindow::HelpOverviewRequested,
                     [this] { OpenHelp(HelpPageFor(QString()), Dialog); });
    QObject::connect(&MainWindow, &TMainWindow::AboutRequested, [this] { About->Show(); });
    QObject::connect(&Tray, &TTrayIcon::AboutRequested, [this] { About->Show(); });
    const QString homePage = QString::fromStdString(ProgramHomePage());
    Tray.SetHomePage(homePage);
    MainWindow.SetHomePage(homePage);
    const auto openHomePage = [homePage] { QDesktopServices::openUrl(QUrl(homePage)); };
    QObject::connect(&Tray, &TTrayIcon::WebSiteRequested, openHomePage);
    QObject::connect(&MainWindow, &TMainWindow::WebSiteRequested, openHomePage);
    // The default sound may have changed: the settings page's play button is judged again.
    QObject::connect(&MainWindow, &TMainWindow::OptionsRequested, [this] {
        if (!TestSound || !Options->Ask()) return;
        MainWindow.Settings().UpdateSoundEnabling();
        if (Options->RowColoursChanged()) Day->RecolourRows();
    });
    MainWindow.Results().AskDate = [this](QDate shown, QDate today) {
        return DateQuestion->Ask(shown, today);
    };
    Dialog.SetStartupComplete([this] { return Engine && Engine->StartupComplete(); });
}

// The worker goes before the window it reports to.
TOrlithApp::~TOrlithApp() {
    if (Engine && SettingsLoaded) {
        Engine->StopCheckCycle();
        SaveState();
    }
    Models.Attach(nullptr, nullptr);
}

void TOrlithApp::SaveState() {
    if (!Engine || !SettingsLoaded) return;
    const TColumnWidths shown = MainWindow.Results().ColumnWidths();
    std::array<std::int32_t, kResultColumnCount> widths{};
    std::copy(shown.begin(), shown.end(), widths.begin());
    Engine->SetWindowLayout(MainWindow.Placement(), widths, MainWindow.Results().AutoSize());
    Engine->SaveProgramState();
}

namespace {

QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize(1280, 800);
}

}  // namespace

bool TOrlithApp::OpenStore() {
    std::string error;
    const auto storeFile = DefaultSettingsStoreFile();
    Registry = OpenSettingsStore(storeFile, error);
    std::string key = Registry ? LoadOrCreateScramblingKey(*Registry) : std::string();
    if (!Registry || key.empty()) {
        Dialog.ShowMessageDialog("Error: File open failed",
                                 "Cannot open the settings store\r" + storeFile.string() +
                                     "\rReason: " + (error.empty() ? "unreadable" : error) +
                                     "\r\rOrlith cannot continue and will be shut down.",
                                 mkError);
        return false;
    }
    const auto programFile =
        std::filesystem::path(QCoreApplication::applicationFilePath().toStdString());
    Engine = std::make_unique<TOrlith>(TOrlith::TServices{*Registry, Models, Dialog, Pump, Clock},
                                       std::move(key), programFile);
    return true;
}

bool TOrlithApp::Start(TSplashWindow& splash) {
    if (!OpenStore()) return false;
    TOrlith& engine = *Engine;
    engine.LoadPreferences();
    ConnectionList = std::make_unique<TConnectionListModel>(engine);
    Day = std::make_unique<TEventDayModel>(engine);
    Models.Attach(ConnectionList.get(), Day.get());
    const QSize screen = ScreenSize();
    const QSize minimum = MainWindow.minimumSize();
    if (!engine.LoadSettings({screen.width(), screen.height(), minimum.width(), minimum.height()}))
        return false;
    SettingsLoaded = true;
    if (const auto& placement = engine.State().Window)
        MainWindow.ApplyPlacement(*placement, screen);
    AlertPlayer = std::make_unique<TQtMediaPlayer>();
    TestPlayer = std::make_unique<TQtMediaPlayer>();
    TestSound = std::make_unique<TTestSound>(*TestPlayer);
    Import = std::make_unique<TWindowImport>(engine, *MainWindow.centralWidget(), Dialog);
    MainWindow.Attach(engine, *ConnectionList, *Day, *TestSound, DialogHooks());
    if (!engine.ForceDataFolders()) return false;

    Alerts = std::make_unique<TAlertCenter>(engine.Table(), engine.Preferences().DefaultSoundFile,
                                            engine.State().SoundEnabled, Models, *AlertPlayer);
    TCheckCycle& cycle = engine.StartCheckCycle(*Alerts);
    splash.WaitAndClose();
    if (Stopping) return false;

    const bool docked = Tray.Add();
    // Without a tray the window is the only way in, so it shows whatever the preference.
    if (!engine.Preferences().StartMinimized || !docked || OpenWhenStarted) MainWindow.Open();
    engine.CompleteStartup();
    engine.ShowTodayEvents();
    MainWindow.UpdateTrayIcon();
    cycle.StartTimers();
    return true;
}

// exit(), not quit(): quit() first offers the windows a close, which the main window
// turns into hiding or into this very exit flow.
void TOrlithApp::Exit() {
    if (!MainWindow.PrepareExit()) return;
    QCoreApplication::exit(0);
}

TCommandHooks TOrlithApp::DialogHooks() {
    TCommandHooks hooks;
    hooks.AskNewConnection = [this] { return NewConnection->Ask(); };
    hooks.AskText = [this](const QString& caption, const QString& prompt, const QString& text,
                           TTextField field, const TCommandHooks::TAccept& accept) {
        return TextEntry->Ask(caption, prompt, text, field, accept);
    };
    hooks.Import = [this] { Import->Run(); };
    return hooks;
}

void TOrlithApp::OpenHelpOfWindow() {
    const TPage page = MainWindow.CurrentPage();
    const THelpMainPage shown = page == TPage::Results    ? THelpMainPage::Results
                                : page == TPage::Settings ? THelpMainPage::Settings
                                                          : THelpMainPage::NoConnections;
    OpenHelp(HelpPageFor(MainWindow.objectName(), shown), Dialog);
}

void TOrlithApp::Open() {
    if (Engine && Engine->StartupComplete())
        MainWindow.Open();
    else
        OpenWhenStarted = true;
}

// Also ends the splash's wait: exit() ends every event loop that runs.
void TOrlithApp::Stop() {
    Stopping = true;
    QCoreApplication::exit(0);
}

void TOrlithApp::EndSession() {
    if (Engine && Engine->CheckRunning())
        if (TCheckCycle* cycle = Engine->CheckCycle()) cycle->AbortCheck();
    MainWindow.Results().AbortExport();
    Stop();
}

}  // namespace orlith
