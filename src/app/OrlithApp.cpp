#include "app/OrlithApp.h"

#include <QApplication>
#include <QScreen>
#include <QThread>

#include "alerts/AlertCenter.h"
#include "store/SettingsStore.h"
#include "ui/controls/WindowFading.h"
#include "ui/dialogs/SplashWindow.h"
#include "ui/main/ResultsPage.h"

namespace orlith {

void TQtMessagePump::ProcessMessages() {
    QCoreApplication::processEvents();
}

void TQtMessagePump::Sleep(int milliseconds) {
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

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
    Dialog.SetStartupComplete([this] { return Engine && Engine->StartupComplete(); });
}

// The worker goes before the window it reports to.
TOrlithApp::~TOrlithApp() {
    if (Engine) {
        Engine->StopCheckCycle();
        const TColumnWidths shown = MainWindow.Results().ColumnWidths();
        std::array<std::int32_t, kResultColumnCount> widths{};
        std::copy(shown.begin(), shown.end(), widths.begin());
        Engine->SetWindowLayout(MainWindow.Placement(), widths, MainWindow.Results().AutoSize());
        Engine->SaveProgramState();
    }
    Models.Attach(nullptr, nullptr);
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

bool TOrlithApp::Start() {
    TSplashWindow splash(DesktopFadesWindows());
    splash.Open();
    if (!OpenStore()) return false;
    TOrlith& engine = *Engine;
    engine.LoadPreferences();
    ConnectionList = std::make_unique<TConnectionListModel>(engine);
    Day = std::make_unique<TEventDayModel>(engine);
    Models.Attach(ConnectionList.get(), Day.get());
    const QSize screen = ScreenSize();
    const QSize minimum = MainWindow.minimumSize();
    engine.LoadSettings({screen.width(), screen.height(), minimum.width(), minimum.height()});
    if (const auto& placement = engine.State().Window)
        MainWindow.ApplyPlacement(*placement, screen);
    AlertPlayer = std::make_unique<TQtMediaPlayer>();
    TestPlayer = std::make_unique<TQtMediaPlayer>();
    TestSound = std::make_unique<TTestSound>(*TestPlayer);
    MainWindow.Attach(engine, *ConnectionList, *Day, *TestSound, {});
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
    if (Engine && !Engine->PrepareExit([this] { return MainWindow.SettlePendingEdits(); })) return;
    QCoreApplication::exit(0);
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

}  // namespace orlith
