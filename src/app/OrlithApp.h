#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "alerts/AlertSound.h"
#include "app/OnDemand.h"
#include "core/Clock.h"
#include "engine/Orlith.h"
#include "models/ModelsView.h"
#include "platform/QtMediaPlayer.h"
#include "store/Registry.h"
#include "ui/dialogs/AboutDialog.h"
#include "ui/dialogs/DateDialog.h"
#include "ui/dialogs/MessageDialogWindow.h"
#include "ui/dialogs/NewConnectionDialog.h"
#include "ui/dialogs/ProgramOptionsDialog.h"
#include "ui/dialogs/TextEntryDialog.h"
#include "ui/main/MainWindow.h"
#include "ui/main/QtMessagePump.h"
#include "ui/main/TrayIcon.h"
#include "ui/main/WindowImport.h"

namespace orlith {

class TAlertCenter;
class TSplashWindow;

// The windowed program from its start to its end: the engine over the user's store, its
// window, dialog, tray and alerts, the start-up behind them and the exit flow.
class TOrlithApp {
public:
    TOrlithApp();
    ~TOrlithApp();

    // Loads everything behind the splash, which is open already, and shows the window or
    // the tray icon; false ends the program (its message has been shown, or it was asked to
    // stop meanwhile).
    bool Start(TSplashWindow& splash);
    // The window on request of a second start; once start-up is over, so that the
    // splash stands first.
    void Open();
    // The exit command: the questions, then the event loop ends.
    void Exit();
    // The running instance is asked to end: no question, no wait beyond the check's end.
    void Stop();
    // The session ends (a logout, a service stop, a hang-up): the orderly end without a
    // question; a running check is aborted and a running export ends.
    void EndSession();
    // The window's place and the switches, stored now: the session manager may end the
    // program without another word.
    void SaveState();
    bool StopRequested() const { return Stopping; }

private:
    bool OpenStore();
    // What the window's commands ask through the dialogs.
    TCommandHooks DialogHooks();
    void OpenHelpOfWindow();

    // Start-up: the engine over the models' view, its models, then the window over them.
    void BuildWindow();
    void ConnectWindow();

    TQtMessagePump Pump;
    TClock Clock;
    TTrayIcon Tray;
    TMessageDialogWindow Dialog;
    // The engine's view; the models and the window join it once they are made.
    TModelsView Models;
    // The dialogs are made when first asked for; the last two need the engine, which
    // exists once the start has begun.
    TOnDemand<TTextEntryDialog> TextEntry{
        [this] { return std::make_unique<TTextEntryDialog>(Dialog); }};
    TOnDemand<TDateDialog> DateQuestion{[this] { return std::make_unique<TDateDialog>(Dialog); }};
    TOnDemand<TAboutDialog> About{[this] { return std::make_unique<TAboutDialog>(Dialog); }};
    TOnDemand<TNewConnectionDialog> NewConnection{
        [this] { return std::make_unique<TNewConnectionDialog>(*Engine, Dialog); }};
    TOnDemand<TProgramOptionsDialog> Options{
        [this] { return std::make_unique<TProgramOptionsDialog>(*Engine, *TestSound, Dialog); }};
    std::unique_ptr<TRegistry> Registry;
    std::unique_ptr<TOrlith> Engine;
    std::unique_ptr<TConnectionListModel> ConnectionList;
    std::unique_ptr<TEventDayModel> Day;
    // Made behind the splash: the sound system takes a while to start.
    std::unique_ptr<TQtMediaPlayer> AlertPlayer;
    std::unique_ptr<TQtMediaPlayer> TestPlayer;
    std::unique_ptr<TTestSound> TestSound;
    std::unique_ptr<TMainWindow> MainWindow;
    std::unique_ptr<TWindowImport> Import;
    std::unique_ptr<TAlertCenter> Alerts;
    bool OpenWhenStarted = false;
    // The settings are read and the window stands over them. A store whose settings could
    // not be read is left as it was.
    bool SettingsLoaded = false;
    bool Stopping = false;
};

}  // namespace orlith
