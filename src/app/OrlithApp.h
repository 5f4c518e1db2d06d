#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "alerts/AlertSound.h"
#include "core/Clock.h"
#include "core/MessagePump.h"
#include "engine/Orlith.h"
#include "models/ModelsView.h"
#include "platform/QtMediaPlayer.h"
#include "store/Registry.h"
#include "ui/controls/ImageButtonRegistry.h"
#include "ui/dialogs/MessageDialogWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TrayIcon.h"

namespace orlith {

class TAlertCenter;

// Lets the window run while the engine waits on a busy flag.
class TQtMessagePump : public TMessagePump {
public:
    void ProcessMessages() override;
    void Sleep(int milliseconds) override;
};

// The windowed program from its start to its end: the engine over the user's store, its
// window, dialog, tray and alerts, the start-up behind them and the exit flow.
class TOrlithApp {
public:
    TOrlithApp();
    ~TOrlithApp();

    // Loads everything and shows the window or the tray icon; false ends the program
    // (its message has been shown).
    bool Start();
    // The exit command: the questions, then the event loop ends.
    void Exit();
    // The running instance is asked to end: no question, no wait beyond the check's end.
    void Stop();
    TMainWindow& Window() { return MainWindow; }

private:
    bool OpenStore();

    TQtMessagePump Pump;
    TClock Clock;
    TTrayIcon Tray;
    // The main window registers its buttons first: the focus sink of the picture buttons
    // lives in it.
    TMainWindow MainWindow{Tray, ProgramImageButtons()};
    TMessageDialogWindow Dialog{ProgramImageButtons()};
    TModelsView Models{MainWindow};
    std::unique_ptr<TRegistry> Registry;
    std::unique_ptr<TOrlith> Engine;
    std::unique_ptr<TConnectionListModel> ConnectionList;
    std::unique_ptr<TEventDayModel> Day;
    TQtMediaPlayer AlertPlayer;
    TQtMediaPlayer TestPlayer;
    TTestSound TestSound{TestPlayer};
    std::unique_ptr<TAlertCenter> Alerts;
};

}  // namespace orlith
