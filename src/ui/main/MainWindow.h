#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "core/MainView.h"
#include "engine/Orlith.h"
#include "models/ConnectionListModel.h"
#include "models/EventDayModel.h"

class QLabel;
class QListView;
class QProgressBar;
class QTableView;

namespace orlith {

class TTrayIcon;
class TMessageDialogWindow;

// The main window: it draws what the engine and its models hold and keeps no program
// state of its own. It is the engine's view; the models hear of the table through the
// view in front of it.
class TMainWindow : public QMainWindow, public TMainView {
    Q_OBJECT

public:
    TMainWindow(TTrayIcon& tray, const TMessageDialogWindow& dialog);
    ~TMainWindow() override;

    // The engine exists now: the views get their models, the state is drawn.
    void Attach(TOrlith& engine, TConnectionListModel& connections, TEventDayModel& day);
    // The close button hides the window when the preference says so; otherwise it asks
    // this to end the program.
    std::function<void()> ExitRequested;
    // Shows the window and brings it to the front, also from the tray or a second start.
    void Open();

    void RefreshConnectionItem(std::int32_t index) override;
    void RefreshSummary() override;
    void RefreshTotalConnections() override;
    void UpdateTrayIcon() override;
    void SetStatusText(const std::string& text) override;
    void ShowBalloon(const std::string& title, const std::string& text, TBalloonKind kind) override;
    void SetProgressActive(bool active) override;
    void SelectConnectionItem(std::int32_t index) override;
    void ConnectionsReset() override;

    QString StatusText() const;
    // The stored placement, kept on a screen of this size; and the one to store at exit.
    void ApplyPlacement(const TWindowPlacement& placement, QSize screen);
    TWindowPlacement Placement() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildFrame();

    TTrayIcon& Tray;
    const TMessageDialogWindow& Dialog;
    TOrlith* Engine = nullptr;
    QListView* Connections = nullptr;
    QTableView* Events = nullptr;
    QLabel* Summary = nullptr;
    QLabel* Status = nullptr;
    QProgressBar* Busy = nullptr;
    bool Closing = false;
};

}  // namespace orlith
