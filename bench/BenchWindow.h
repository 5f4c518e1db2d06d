#pragma once

// The main window as the program composes it, silent, for benchmarks that open an engine
// of their own over it.
#include <memory>

#include "alerts/AlertSound.h"
#include "models/ModelsView.h"
#include "platform/MediaPlayer.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TrayIcon.h"

namespace orlith::bench {

struct TWindowParts {
    // The window over the engine and its models, told of every change from now on.
    void BuildWindow(TOrlith& engine, TConnectionListModel& list, TEventDayModel& day) {
        Window = std::make_unique<TMainWindow>(Tray, engine, list, day, TestSound, TCommandHooks{});
        Models.Attach(list, day, *Window);
    }

    TSilentMediaPlayer Player;
    TTestSound TestSound{Player};
    TTrayIcon Tray;
    TModelsView Models;
    std::unique_ptr<TMainWindow> Window;
};

}  // namespace orlith::bench
