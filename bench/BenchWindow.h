#pragma once

// The main window as the program composes it, silent, for benchmarks that open an engine
// of their own over it.
#include "alerts/AlertSound.h"
#include "models/ModelsView.h"
#include "platform/MediaPlayer.h"
#include "ui/main/MainWindow.h"
#include "ui/main/TrayIcon.h"

namespace orlith::bench {

struct TWindowParts {
    TSilentMediaPlayer Player;
    TTestSound TestSound{Player};
    TTrayIcon Tray;
    TMainWindow Window{Tray};
    TModelsView Models{Window};
};

}  // namespace orlith::bench
