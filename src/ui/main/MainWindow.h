#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>

#include "core/MainView.h"
#include "engine/Orlith.h"
#include "models/ConnectionListModel.h"
#include "models/EventDayModel.h"
#include "ui/main/ConnectionCommands.h"

class QLabel;
class QMenu;
class QProgressBar;
class QStackedWidget;
class QTableView;

namespace orlith {

class TTrayIcon;
class THeaderBar;
class TSummaryPanel;
class TSwitchesPanel;
class TConnectionListView;
class TSettingsPage;
class TResultsPage;
class TTestSound;
enum class THeader;

enum class TPage { Results, Settings, NoConnections };

// The main window: it draws what the engine and its models hold and keeps no program
// state of its own beyond what it shows. It is the engine's view; the models hear of the
// table through the view in front of it.
class TMainWindow : public QMainWindow, public TMainView {
    Q_OBJECT

public:
    // The smallest size the window takes, also what the stored placement is held to.
    static constexpr QSize kMinimumClient{750, 461};

    // Draws the engine's state at once, and follows it through the notices from then on.
    TMainWindow(TTrayIcon& tray, TOrlith& engine, TConnectionListModel& connections,
                TEventDayModel& day, TTestSound& testSound, TCommandHooks hooks);
    ~TMainWindow() override;

    // The close button hides the window when the preference says so; otherwise it asks
    // this to end the program.
    std::function<void()> ExitRequested;
    // Stops an alert sound that may be playing, when the sound is switched off.
    std::function<void()> StopAlertSound = [] {};
    // Shows the window and brings it to the front, also from the tray or a second start.
    void Open();
    // The two program-wide switches, from the window, its keys or the tray menu.
    void ToggleMonitoring();
    void ToggleSound();

    void RefreshConnectionItem(std::int32_t index) override;
    void UpdateCommandStates() override;
    void RefreshSummary() override;
    void RefreshTotalConnections() override;
    void UpdateTrayIcon() override;
    void SetStatusText(const std::string& text) override;
    void ShowBalloon(const std::string& title, const std::string& text, TBalloonKind kind) override;
    void SetProgressActive(bool active) override;
    void SelectConnectionItem(std::int32_t index) override;
    void ConnectionsReset() override;
    void ShowConnectionSettings(std::int32_t index) override;
    void RefreshResultsHeader(std::int32_t index) override;
    void RefreshResultsTitle(std::int32_t index) override;
    void DayReloaded() override;
    void RefreshSettingsTitle(std::int32_t index) override;

    // The settings page holds edits not yet applied: the commands and the selection wait.
    void SetSettingsDirty(bool dirty);
    bool SettingsDirty() const { return Dirty; }
    // The exit flow's question about edits not yet applied: Yes applies them, No drops
    // them; false (Cancel, or a refused Apply) keeps the program running.
    bool SettlePendingEdits();
    // The exit command's questions (exit at all, pending edits, a running export); true
    // when the program may end.
    bool PrepareExit();
    // False, after the "Unsaved Data" message, while settings edits are not applied.
    bool CanLeavePage();
    TPage CurrentPage() const { return Page; }

    TConnectionCommands& Commands() { return *CommandRow; }
    TSettingsPage& Settings() { return *SettingsPanel; }
    TResultsPage& Results() { return *ResultsPanel; }
    TConnectionListView& ConnectionList() { return *Connections; }
    const TSummaryPanel& Summary() const { return *SummaryCounters; }
    const TSwitchesPanel& Switches() const { return *SwitchesRow; }
    QString StatusText() const;
    QString HintText() const;
    const QProgressBar& Gauge() const { return *Busy; }
    QLabel& StatusLabel() const { return *Status; }
    // The Help button's menu; its Web Site item shows only when there is a home page.
    QMenu* HelpMenu() const { return Help; }
    void SetHomePage(const QString& address);
    // The stored placement, kept on a screen of this size; and the one to store at exit.
    void ApplyPlacement(const TWindowPlacement& placement, QSize screen);
    TWindowPlacement Placement() const;

signals:
    void OptionsRequested();
    // F1: the help page of the page on show.
    void HelpRequested();
    // The help menu's first item: the overview page.
    void HelpOverviewRequested();
    void AboutRequested();
    void WebSiteRequested();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildFrame(TConnectionListModel& connections, TEventDayModel& day, TCommandHooks hooks);
    QWidget* BuildLeftPanel(TConnectionListModel& connections, TCommandHooks hooks);
    QWidget* BuildPages(TEventDayModel& day);
    QWidget* BuildStatusLine();
    void ShowPage(TPage page);
    void HeaderChosen(THeader header);
    bool Shortcut(const QKeyEvent& key);
    void FollowHintUnderPointer(QWidget* control);
    void SelectionRefused();
    // The settings page's test sound stops when a menu of the program opens.
    void StopTestSound();
    void BuildHelpMenu();
    void ShowHelpMenu();

    TTrayIcon& Tray;
    TOrlith& Engine;
    TTestSound& TestSound;
    THeaderBar* Header = nullptr;
    TSummaryPanel* SummaryCounters = nullptr;
    TSwitchesPanel* SwitchesRow = nullptr;
    TConnectionCommands* CommandRow = nullptr;
    TConnectionListView* Connections = nullptr;
    QStackedWidget* Pages = nullptr;
    TResultsPage* ResultsPanel = nullptr;
    TSettingsPage* SettingsPanel = nullptr;
    QLabel* Hint = nullptr;
    QLabel* Status = nullptr;
    QProgressBar* Busy = nullptr;
    QMenu* Help = nullptr;
    QAction* WebSite = nullptr;
    TPage Page = TPage::NoConnections;
    bool Dirty = false;
};

}  // namespace orlith
