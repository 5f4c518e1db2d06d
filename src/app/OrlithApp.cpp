/*
 * Wires the application together: the tray, the main window and its dialogs, the settings store,
 * the engine and the alert center. Start goes in order: open the store and make the engine, load
 * preferences and settings, build the window, make sure the data folders exist, make the alert
 * center and start the check cycle, close the splash, dock the tray, show the window when needed,
 * complete start-up and start the timers; a failed step returns false. Stop, Exit and EndSession
 * end the event loop. The destructor stops the cycle and saves the window state only once settings
 * were loaded.
 */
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
namespace {

QString HomePage() {
    return QString::fromStdString(ProgramHomePage());
}

void OpenHomePage() {
    QDesktopServices::openUrl(QUrl(HomePage()));
}

QSize ScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the size falls back to 1280 by 800.
    return screen ? screen->availableGeometry().size() : QSize(1280, 800);
}

}  // namespace

TOrlithApp::TOrlithApp() {
    // The tray's signals are connected in the constructor, before the engine exists.
    QObject::connect(&Tray, &TTrayIcon::ExitRequested, [this] { Exit(); });
    QObject::connect(&Tray, &TTrayIcon::AboutRequested, [this] { About->Show(); });
    Tray.SetHomePage(HomePage());
    QObject::connect(&Tray, &TTrayIcon::WebSiteRequested, OpenHomePage);
    // Until the engine exists, start-up is not complete.
    Dialog.SetStartupComplete([] { return false; });
}

// The worker goes before the window it reports to.
TOrlithApp::~TOrlithApp() {
    // SettingsLoaded is set only after BuildWindow, so Engine and MainWindow both exist whenever
    // it is true.
    if (SettingsLoaded) {
        Engine->StopCheckCycle();
        SaveState();
    }
    // The models are detached in every case, including a start that failed early.
    Models.Detach();
}

void TOrlithApp::SaveState() {
    if (!SettingsLoaded) return;
    const TColumnWidths shown = MainWindow->Results().ColumnWidths();
    // Zero-initialised, so columns the results page does not report are saved as 0.
    std::array<std::int32_t, kResultColumnCount> widths{};
    std::copy(shown.begin(), shown.end(), widths.begin());
    Engine->SetWindowLayout(MainWindow->Placement(), widths, MainWindow->Results().AutoSize());
    Engine->SaveProgramState();
}

bool TOrlithApp::OpenStore() {
    std::string error;
    const auto storeFile = DefaultSettingsStoreFile();
    Registry = OpenSettingsStore(storeFile, error);
    // The key is read only from an opened store; an empty key fails the start just like an
    // unopened store.
    std::string key = Registry ? LoadOrCreateScramblingKey(*Registry) : std::string();
    if (!Registry || key.empty()) {
        // Without an error text from the store the reason shown is "unreadable".
        const QString reason =
            error.empty() ? QObject::tr("unreadable") : QString::fromStdString(error);
        Dialog.ShowMessageDialog(
            QObject::tr("Error: File open failed").toStdString(),
            QObject::tr("Cannot open the settings store\r%1\rReason: %2\r\rOrlith "
                        "cannot continue and will be shut down.")
                .arg(QString::fromStdString(storeFile.string()), reason)
                .toStdString(),
            mkError);
        return false;
    }
    const auto programFile =
        std::filesystem::path(QCoreApplication::applicationFilePath().toStdString());
    Engine = std::make_unique<TOrlith>(TOrlith::TServices{*Registry, Models, Dialog, Pump, Clock},
                                       std::move(key), programFile);
    // From here the dialog asks the engine whether start-up is complete, replacing the
    // constructor's always-false function.
    Dialog.SetStartupComplete([&engine = *Engine] { return engine.StartupComplete(); });
    return true;
}

bool TOrlithApp::Start(TSplashWindow& splash) {
    if (!OpenStore()) return false;
    TOrlith& engine = *Engine;
    engine.LoadPreferences();
    const QSize screen = ScreenSize();
    const QSize minimum = TMainWindow::kMinimumClient;
    // The available screen area and the window's minimum client size are passed to the settings
    // load.
    if (!engine.LoadSettings({screen.width(), screen.height(), minimum.width(), minimum.height()}))
        return false;
    BuildWindow();
    // Set before the placement and the data folders, so the destructor saves state even when a
    // later step fails.
    SettingsLoaded = true;
    if (const auto& placement = engine.State().Window)
        MainWindow->ApplyPlacement(*placement, screen);
    if (!engine.ForceDataFolders()) return false;

    // The alert center holds references to the default sound file and the sound switch, so later
    // changes reach it; both belong to the engine, which is made before it.
    Alerts = std::make_unique<TAlertCenter>(engine.Table(), engine.Preferences().DefaultSoundFile,
                                            engine.State().SoundEnabled, Models, *AlertPlayer);
    // The window's stop hook calls Alerts, which exists only from here.
    MainWindow->StopAlertSound = [this] { Alerts->StopSound(); };
    TCheckCycle& cycle = engine.StartCheckCycle(*Alerts);
    splash.WaitAndClose();
    // A Stop during the splash wait sets Stopping, so start-up ends here, before the tray is
    // docked.
    if (Stopping) return false;

    const bool docked = Tray.Add();
    // Without a tray the window is the only way in, so it shows whatever the preference.
    if (!engine.Preferences().StartMinimized || !docked || OpenWhenStarted) MainWindow->Open();
    engine.CompleteStartup();
    engine.ShowTodayEvents();
    MainWindow->UpdateTrayIcon();
    // Timers start last, after start-up is marked complete and today's events are shown.
    cycle.StartTimers();
    return true;
}

// The models and the window read the loaded settings when they are made; the engine's
// notices reach them from then on.
void TOrlithApp::BuildWindow() {
    TOrlith& engine = *Engine;
    // The models and the sound players are made before the window, which takes references to them;
    // Models is attached only after the window exists.
    ConnectionList = std::make_unique<TConnectionListModel>(engine);
    Day = std::make_unique<TEventDayModel>(engine);
    AlertPlayer = std::make_unique<TQtMediaPlayer>();
    TestPlayer = std::make_unique<TQtMediaPlayer>();
    TestSound = std::make_unique<TTestSound>(*TestPlayer);
    MainWindow = std::make_unique<TMainWindow>(Tray, engine, *ConnectionList, *Day, *TestSound,
                                               DialogHooks());
    Models.Attach(*ConnectionList, *Day, *MainWindow);
    Import = std::make_unique<TWindowImport>(engine, *MainWindow->centralWidget(), Dialog);
    ConnectWindow();
}

void TOrlithApp::ConnectWindow() {
    TMainWindow& window = *MainWindow;
    QObject::connect(&Tray, &TTrayIcon::OpenRequested, &window, &TMainWindow::Open);
    QObject::connect(&Tray, &TTrayIcon::MonitoringToggled, &window, &TMainWindow::ToggleMonitoring);
    QObject::connect(&Tray, &TTrayIcon::SoundToggled, &window, &TMainWindow::ToggleSound);
    // The menu's check marks are read from the state right before it shows, so toggles made in the
    // window are reflected.
    QObject::connect(&Tray, &TTrayIcon::MenuAboutToShow, [this, &engine = *Engine] {
        Tray.SetMenuState(!engine.State().ScanEnabled, !engine.State().SoundEnabled,
                          Dialog.isVisible());
    });
    window.ExitRequested = [this] { Exit(); };
    QObject::connect(&window, &TMainWindow::HelpRequested, [this] { OpenHelpOfWindow(); });
    QObject::connect(&window, &TMainWindow::HelpOverviewRequested,
                     [this] { OpenHelp(HelpPageFor(QString()), Dialog); });
    QObject::connect(&window, &TMainWindow::AboutRequested, [this] { About->Show(); });
    window.SetHomePage(HomePage());
    QObject::connect(&window, &TMainWindow::WebSiteRequested, OpenHomePage);
    // The default sound may have changed: the settings page's play button is judged again.
    QObject::connect(&window, &TMainWindow::OptionsRequested, [this, &window] {
        // A cancelled options dialog changes nothing here.
        if (!Options->Ask()) return;
        window.Settings().UpdateSoundEnabling();
        if (Options->RowColoursChanged()) Day->RecolourRows();
    });
    window.Results().AskDate = [this](QDate shown, QDate today) {
        return DateQuestion->Ask(shown, today);
    };
}

// exit(), not quit(): quit() first offers the windows a close, which the main window
// turns into hiding or into this very exit flow.
void TOrlithApp::Exit() {
    // The window may refuse the exit, and then the application keeps running.
    if (!MainWindow->PrepareExit()) return;
    QCoreApplication::exit(0);
}

// The window's commands reach the dialogs through these hooks rather than owning them.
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
    const TPage page = MainWindow->CurrentPage();
    // The results and settings pages have their own help; any other page gets the no-connections
    // help.
    const THelpMainPage shown = page == TPage::Results    ? THelpMainPage::Results
                                : page == TPage::Settings ? THelpMainPage::Settings
                                                          : THelpMainPage::NoConnections;
    OpenHelp(HelpPageFor(MainWindow->objectName(), shown), Dialog);
}

void TOrlithApp::Open() {
    // Before start-up completes the request is remembered, and Start shows the window once it is
    // ready.
    if (SettingsLoaded && Engine->StartupComplete())
        MainWindow->Open();
    else
        OpenWhenStarted = true;
}

// Also ends the splash's wait: exit() ends every event loop that runs.
void TOrlithApp::Stop() {
    // Start reads this flag after the splash wait and gives up.
    Stopping = true;
    QCoreApplication::exit(0);
}

void TOrlithApp::EndSession() {
    if (SettingsLoaded) {
        // A running check and a running export are aborted before the loop is ended.
        if (TCheckCycle* cycle = Engine->CheckCycle(); cycle && Engine->CheckRunning())
            cycle->AbortCheck();
        MainWindow->Results().AbortExport();
    }
    Stop();
}

}  // namespace orlith
