/*
 * Builds the main window and serves as the engine's view. The window holds a header bar, a logo
 * strip, a left panel (counters, connection commands, the connection list and two switches), a
 * stack of three pages and a status line with a hint, a busy gauge and status text. The engine
 * calls the view overrides, and most of them forward to the settings page, the results page or the
 * command row. While settings edits are pending (Dirty), CanLeavePage and the list's selection
 * lock hold page changes, header choices and row changes until the edits are applied or cancelled.
 * An application-wide event filter turns key presses in this window into shortcuts and lets the
 * hint line follow tooltip changes under the pointer.
 */
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QSvgWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "alerts/AlertSound.h"
#include "alerts/TrayState.h"
#include "ui/controls/ImageButton.h"
#include "ui/main/ConnectionListView.h"
#include "ui/main/HeaderBar.h"
#include "ui/main/MainWindowStyle.h"
#include "ui/main/ResultsPage.h"
#include "ui/main/SettingsPage.h"
#include "ui/main/SummaryPanel.h"
#include "ui/main/SwitchesPanel.h"
#include "ui/main/TrayIcon.h"

namespace orlith {
namespace {

// Wider than the design's 169 pixels: the counters' captions need it in this font.
constexpr int kLeftPanelWidth = 215;
constexpr int kLogoStripWidth = 33;

// Captions get their look from the "Caption" object name in the window's style sheet, so the name
// and the sheet must match.
QLabel* CaptionBar(const QString& text, QWidget* parent) {
    auto* caption = new QLabel(text, parent);
    caption->setObjectName(QStringLiteral("Caption"));
    return caption;
}

// The content sits under a caption bar with no margins or spacing, and stretch factor 1 gives it
// all the height the caption does not take.
QWidget* CaptionedPage(const QString& caption, QWidget* content, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("Page"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(CaptionBar(caption, page));
    layout->addWidget(content, 1);
    return page;
}

// This becomes the stack's third page, shown while the table holds no connections; its text is
// fixed and its caption is the program name.
QWidget* NoConnectionsPage(QWidget* parent) {
    auto* text = new QWidget(parent);
    auto* layout = new QVBoxLayout(text);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(10);
    auto* title = new QLabel(QObject::tr("No connections "), text);
    title->setObjectName(QStringLiteral("PageTitle"));
    layout->addWidget(title);
    for (const QString& line :
         {QObject::tr("To create a new connection, press the \"Create new connection\" button"),
          QObject::tr("To import connections, press the \"Import connections\" button"),
          QObject::tr("If you need a help press F1 key or Help button on the upper right corner "
                      "of this form")})
        layout->addWidget(new QLabel(line, text));
    layout->addStretch(1);
    return CaptionedPage(QObject::tr("Orlith"), text, parent);
}

}  // namespace

// The frame is built before the closing refresh calls, because those calls reach the header,
// panels, list and status labels that BuildFrame creates.
TMainWindow::TMainWindow(TTrayIcon& tray, TOrlith& engine, TConnectionListModel& connections,
                         TEventDayModel& day, TTestSound& testSound, TCommandHooks hooks)
    : Tray(tray), Engine(engine), TestSound(testSound) {
    setWindowTitle(tr("Orlith"));
    // The help command picks the main window's pages by this name.
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/orlith.svg")));
    setStyleSheet(MainWindowStyleSheet());
    BuildFrame(connections, day, std::move(hooks));
    BuildHelpMenu();
    // Opening the tray menu stops any test sound playing from the settings page.
    connect(&Tray, &TTrayIcon::MenuAboutToShow, this, &TMainWindow::StopTestSound);
    setMinimumSize(kMinimumClient);
    // Larger than the minimum: this font needs more room than the design's.
    resize(1000, 640);
    // The window sees every key before the control that has the focus.
    qApp->installEventFilter(this);
    // This also chooses the first page. Page starts as NoConnections, so with at least one
    // connection RefreshSummary moves to the settings page, and with none it shows the
    // no-connections page.
    RefreshTotalConnections();
    // The list's current row and the settings page both start from the engine's selected
    // connection.
    SelectConnectionItem(Engine.Table().SelectedConnection);
    ShowConnectionSettings(Engine.Table().SelectedConnection);
    UpdateTrayIcon();
}

// The filter was installed on the application object rather than on this window, so it is taken
// off there when the window goes.
TMainWindow::~TMainWindow() {
    qApp->removeEventFilter(this);
}

void TMainWindow::BuildFrame(TConnectionListModel& connections, TEventDayModel& day,
                             TCommandHooks hooks) {
    auto* frame = new QWidget(this);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Header choices come back through HeaderChosen, which checks for unapplied edits before
    // anything changes.
    Header = new THeaderBar(frame);
    connect(Header, &THeaderBar::Chosen, this, &TMainWindow::HeaderChosen);
    layout->addWidget(Header);

    auto* body = new QHBoxLayout;
    body->setSpacing(0);
    // The logo has a fixed height of 130 pixels, and the stretch added above it pushes it to the
    // bottom of the strip.
    auto* logo = new QSvgWidget(QStringLiteral(":/icons/logo-strip.svg"), frame);
    logo->setFixedWidth(kLogoStripWidth);
    auto* strip = new QWidget(frame);
    strip->setObjectName(QStringLiteral("LogoStrip"));
    strip->setFixedWidth(kLogoStripWidth);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    stripLayout->addStretch(1);
    logo->setFixedHeight(130);
    stripLayout->addWidget(logo);
    body->addWidget(strip);
    body->addWidget(BuildLeftPanel(connections, std::move(hooks)));
    // Only the page stack gets stretch 1, so it takes all the width that the fixed strip and the
    // fixed left panel leave.
    body->addWidget(BuildPages(day), 1);
    layout->addLayout(body, 1);
    layout->addWidget(BuildStatusLine());
    setCentralWidget(frame);
}

QWidget* TMainWindow::BuildLeftPanel(TConnectionListModel& connections, TCommandHooks hooks) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("LeftPanel"));
    panel->setFixedWidth(kLeftPanelWidth);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    SummaryCounters = new TSummaryPanel(panel);
    layout->addWidget(SummaryCounters);
    layout->addWidget(CaptionBar(tr("Connections"), panel));
    // Two hooks are filled before they go to the command row: one stops the test sound, the other
    // reports Dirty. Commands can then check for pending edits without knowing the window.
    hooks.StopTestSound = [this] { StopTestSound(); };
    hooks.SettingsDirty = [this] { return Dirty; };
    CommandRow = new TConnectionCommands(Engine, std::move(hooks), panel);
    CommandRow->setObjectName(QStringLiteral("CommandRow"));
    layout->addWidget(CommandRow);
    Connections = new TConnectionListView(panel);
    Connections->setModel(&connections);
    Connections->setAccessibleName(tr("Connections"));
    Connections->setContextMenuPolicy(Qt::CustomContextMenu);
    // The context menu is the command row's own popup, opened at the click point mapped from the
    // list's viewport to global coordinates.
    connect(Connections, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        CommandRow->PopupMenu()->popup(Connections->viewport()->mapToGlobal(at));
    });
    // The selection is locked only after engine startup completes and while edits are pending; a
    // refused change goes to SelectionRefused, which shows the unsaved-data message.
    Connections->SelectionLocked = [this] { return Engine.StartupComplete() && Dirty; };
    connect(Connections, &TConnectionListView::SelectionRefused, this,
            &TMainWindow::SelectionRefused);
    // Choosing a new current row stops the test sound before the engine is told which row is
    // selected.
    connect(Connections, &TConnectionListView::CurrentRowChosen, this, [this](int row) {
        StopTestSound();
        Engine.SelectConnection(row);
    });
    // A check-box click and the Space key both toggle the current connection's monitoring through
    // the command row; Delete runs the delete command and Enter runs the check command.
    connect(Connections, &TConnectionListView::CheckBoxClicked, this,
            [this] { CommandRow->ToggleMonitored(); });
    connect(Connections, &TConnectionListView::SpaceKeyReleased, this,
            [this] { CommandRow->ToggleMonitored(); });
    connect(Connections, &TConnectionListView::DeleteKeyReleased, this,
            [this] { CommandRow->Run(ccDelete); });
    connect(Connections, &TConnectionListView::EnterKeyReleased, this,
            [this] { CommandRow->Run(ccCheck); });
    layout->addWidget(Connections, 1);
    SwitchesRow = new TSwitchesPanel(panel);
    connect(SwitchesRow, &TSwitchesPanel::MonitoringClicked, this, &TMainWindow::ToggleMonitoring);
    connect(SwitchesRow, &TSwitchesPanel::SoundClicked, this, &TMainWindow::ToggleSound);
    layout->addWidget(SwitchesRow);
    return panel;
}

// Pages are added in TPage order (Results, Settings, NoConnections) because ShowPage uses the
// enum's value as the stack index; changing either order breaks page switching.
QWidget* TMainWindow::BuildPages(TEventDayModel& day) {
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("PageArea"));
    ResultsPanel = new TResultsPage(Engine, day, Pages);
    Pages->addWidget(CaptionedPage(tr("Monitoring Results"), ResultsPanel, Pages));
    SettingsPanel = new TSettingsPage(Engine, TestSound, Pages);
    // Dirty follows the settings page's DirtyChanged signal, and each change also refreshes the
    // command states.
    connect(SettingsPanel, &TSettingsPage::DirtyChanged, this, &TMainWindow::SetSettingsDirty);
    Pages->addWidget(CaptionedPage(tr("Monitoring Settings"), SettingsPanel, Pages));
    Pages->addWidget(NoConnectionsPage(Pages));
    return Pages;
}

// The hint label stretches across the free width, while the gauge and the status text keep fixed
// sizes at the right end.
QWidget* TMainWindow::BuildStatusLine() {
    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("StatusLine"));
    line->setFixedHeight(19);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(6, 1, 6, 1);
    layout->setSpacing(6);
    Hint = new QLabel(line);
    Busy = new QProgressBar(line);
    Busy->setFixedSize(65, 11);
    Busy->setTextVisible(false);
    // The gauge starts idle, disabled and with a range of 0 to 1, before any check has run.
    SetProgressActive(false);
    Status = new QLabel(line);
    Status->setObjectName(QStringLiteral("StatusText"));
    Status->setFixedWidth(193);
    // A long text is cut here but shows whole in the tooltip, and can be copied.
    Status->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    layout->addWidget(Hint, 1);
    layout->addWidget(Busy);
    layout->addWidget(Status);
    return line;
}

// showNormal restores a minimized or hidden window before it is raised and activated.
void TMainWindow::Open() {
    showNormal();
    raise();
    activateWindow();
}

// Page records the choice for Shortcut, RefreshSummary and CurrentPage. The no-connections page
// has no header button, so no button is marked current.
void TMainWindow::ShowPage(TPage page) {
    Page = page;
    Pages->setCurrentIndex(static_cast<int>(page));
    switch (page) {
        case TPage::Results:
            Header->SetCurrent(THeader::Results);
            break;
        case TPage::Settings:
            Header->SetCurrent(THeader::Settings);
            break;
        case TPage::NoConnections:
            Header->SetCurrent(std::nullopt);
            break;
    }
}

void TMainWindow::RefreshConnectionItem(std::int32_t index) {
    SettingsPanel->RefreshPresentedCertificate(index);
    UpdateCommandStates();
}

void TMainWindow::UpdateCommandStates() {
    CommandRow->UpdateStates();
}

// Counts monitored connections, connections with a mark status, and connections whose IconID is
// above 1. For example, three connections with IconID 0, 1 and 3 give one in error. Gaining
// connections while the no-connections page is shown moves to the settings page, and an empty
// table shows the no-connections page with all three counters at zero.
void TMainWindow::RefreshSummary() {
    int monitored = 0;
    int changed = 0;
    int inError = 0;
    const int count = Engine.Table().ConnectionCount();
    if (count > 0) {
        if (Page == TPage::NoConnections) ShowPage(TPage::Settings);
        for (const TDb& db : Engine.Table().Dbs) {
            monitored += db.MonitoredConnection ? 1 : 0;
            changed += db.MarkStatus ? 1 : 0;
            // Never checked (0) and checked well (1) are not errors.
            inError += db.IconID > 1 ? 1 : 0;
        }
    } else {
        ShowPage(TPage::NoConnections);
    }
    SummaryCounters->SetCounts(monitored, changed, inError);
}

void TMainWindow::RefreshTotalConnections() {
    SummaryCounters->SetTotal(Engine.Table().ConnectionCount());
    RefreshSummary();
}

void TMainWindow::ConnectionsReset() {
    SelectConnectionItem(Engine.Table().SelectedConnection);
}

// An index the model does not hold gives an invalid item, so the selection is cleared instead of
// the current row being moved.
void TMainWindow::SelectConnectionItem(std::int32_t index) {
    const QModelIndex item = Connections->model()->index(index, 0);
    if (item.isValid())
        Connections->setCurrentIndex(item);
    else
        Connections->selectionModel()->clear();
}

void TMainWindow::RefreshResultsHeader(std::int32_t index) {
    ResultsPanel->RefreshResultsHeader(index);
}

void TMainWindow::RefreshResultsTitle(std::int32_t index) {
    ResultsPanel->RefreshResultsTitle(index);
}

void TMainWindow::DayReloaded() {
    ResultsPanel->DayReloaded();
}

void TMainWindow::ShowConnectionSettings(std::int32_t index) {
    SettingsPanel->ShowConnectionSettings(index);
}

void TMainWindow::RefreshSettingsTitle(std::int32_t index) {
    SettingsPanel->RefreshSettingsTitle(index);
}

void TMainWindow::StopTestSound() {
    TestSound.Stop();
}

// Returns at once when nothing is pending. Yes applies the edits and returns whether the apply
// succeeded, No cancels them and lets the exit go on, and any other answer stops the exit.
bool TMainWindow::SettlePendingEdits() {
    if (!SettingsPanel->Dirty()) return true;
    switch (Engine.GetServices().Dialog.ShowMessageDialog(
        tr("Confirmation Required").toStdString(),
        tr("There are unsaved changes. Do you want to apply the changes?").toStdString(),
        mkConfirmCancel)) {
        case mrYes:
            return SettingsPanel->ApplyConnectionChanges();
        case mrNo:
            SettingsPanel->CancelConnectionChanges();
            return true;
        default:
            return false;
    }
}

// The engine runs this callback among its exit questions; because of the && order, the export
// question is asked only once the pending edits are settled.
bool TMainWindow::PrepareExit() {
    return Engine.PrepareExit(
        [this] { return SettlePendingEdits() && ResultsPanel->AskAbortExport(); });
}

void TMainWindow::SetSettingsDirty(bool dirty) {
    Dirty = dirty;
    UpdateCommandStates();
}

// Every attempt stops the test sound, even one that goes ahead. Before engine startup completes,
// pending edits never block.
bool TMainWindow::CanLeavePage() {
    StopTestSound();
    if (!Engine.StartupComplete() || !Dirty) return true;
    Engine.GetServices().Dialog.ShowMessageDialog(
        tr("Unsaved Data").toStdString(),
        tr("There are unsaved data. Please apply or cancel changes and try again.").toStdString(),
        mkInformation);
    return false;
}

// The result of CanLeavePage is not used here: it is called only for its message, and then the
// focused control loses focus.
void TMainWindow::SelectionRefused() {
    CanLeavePage();
    if (QWidget* focused = focusWidget()) focused->clearFocus();
}

// Results and Settings do nothing without at least one connection. Results also asks the engine to
// show today's events before switching. Options and Help change no page, but they still pass the
// unsaved-edit check first.
void TMainWindow::HeaderChosen(THeader header) {
    if (!CanLeavePage()) return;
    const bool any = Engine.Table().ConnectionCount() > 0;
    switch (header) {
        case THeader::Results:
            if (!any) return;
            Engine.ShowTodayEvents();
            ShowPage(TPage::Results);
            break;
        case THeader::Settings:
            if (any) ShowPage(TPage::Settings);
            break;
        case THeader::Options:
            emit OptionsRequested();
            break;
        case THeader::Help:
            ShowHelpMenu();
            break;
    }
}

void TMainWindow::BuildHelpMenu() {
    Help = new QMenu(this);
    // The overview item is the menu's default action; the web site item stays hidden until
    // SetHomePage receives a non-empty address.
    QAction* help = Help->addAction(tr("Orlith &Help"), this, &TMainWindow::HelpOverviewRequested);
    Help->setDefaultAction(help);
    WebSite = Help->addAction(tr("Orlith &Web Site"), this, &TMainWindow::WebSiteRequested);
    WebSite->setVisible(false);
    Help->addAction(tr("&About Orlith"), this, &TMainWindow::AboutRequested);
}

void TMainWindow::SetHomePage(const QString& address) {
    WebSite->setVisible(!address.isEmpty());
}

// Right-aligned under the Help button.
void TMainWindow::ShowHelpMenu() {
    StopTestSound();
    // For example, a corner at x 900 and a menu 180 pixels wide open the menu at x 720, so its
    // right edge meets the corner.
    const QPoint corner = Header->HelpMenuPlace();
    Help->exec(QPoint(corner.x() - Help->sizeHint().width(), corner.y()));
}

void TMainWindow::ToggleMonitoring() {
    // The new value is the opposite of the engine's current state, so repeated calls alternate.
    Engine.SetScanEnabled(!Engine.State().ScanEnabled);
}

void TMainWindow::ToggleSound() {
    Engine.SetSoundEnabled(!Engine.State().SoundEnabled);
    // Turning the sound off also stops an alert already playing, through StopAlertSound, which
    // does nothing unless its owner replaced it.
    if (!Engine.State().SoundEnabled) StopAlertSound();
}

// F1, F2, Ctrl with a letter (Shift or Alt may be held too), and Ctrl+Tab between the
// pages.
bool TMainWindow::Shortcut(const QKeyEvent& key) {
    // F1 and F2 match only with no modifier held, so Shift+F1, for example, falls through and
    // returns false.
    if (key.key() == Qt::Key_F1 && key.modifiers() == Qt::NoModifier) {
        emit HelpRequested();
        return true;
    }
    if (key.key() == Qt::Key_F2 && key.modifiers() == Qt::NoModifier) {
        CommandRow->Run(ccRename);
        return true;
    }
    // Every other shortcut needs Ctrl; Shift or Alt held as well are not excluded, so Ctrl+Shift+D
    // also deletes.
    if (!key.modifiers().testFlag(Qt::ControlModifier)) return false;
    switch (key.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            // With no connections Ctrl+Tab is swallowed and changes nothing. Otherwise Settings
            // goes to Results after asking the engine for today's events, and any other page goes
            // to Settings.
            if (Engine.Table().ConnectionCount() == 0) return true;
            if (Page == TPage::Settings) {
                Engine.ShowTodayEvents();
                ShowPage(TPage::Results);
            } else {
                ShowPage(TPage::Settings);
            }
            return true;
        case Qt::Key_D:
            CommandRow->Run(ccDelete);
            return true;
        case Qt::Key_E:
            CommandRow->ToggleMonitored();
            return true;
        case Qt::Key_M:
            ToggleMonitoring();
            return true;
        case Qt::Key_N:
            CommandRow->Run(ccNew);
            return true;
        case Qt::Key_Q:
            // ExitRequested may be unset, so it is checked before the call; the key is consumed
            // either way.
            if (ExitRequested) ExitRequested();
            return true;
        case Qt::Key_R:
            CommandRow->Run(ccReset);
            return true;
        case Qt::Key_S:
            ToggleSound();
            return true;
        case Qt::Key_W:
            CommandRow->Run(ccCheck);
            return true;
        default:
            return false;
    }
}

bool TMainWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only widgets whose top-level window is this one are handled, so keys in other windows, such
    // as dialogs, go on unchanged.
    if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->window() != this) return false;
    if (event->type() == QEvent::ToolTipChange)
        FollowHintUnderPointer(static_cast<QWidget*>(watched));
    if (event->type() != QEvent::KeyPress) return false;
    // A true result stops the key from reaching the focused control; keys that are not shortcuts
    // pass through.
    return Shortcut(*static_cast<QKeyEvent*>(event));
}

// A control whose hint changes under a still pointer (a switch turned over, a button
// disabled by its own click) shows the new hint, or none. Controls set their tooltip and
// hint together, so the hint is read once both are set.
void TMainWindow::FollowHintUnderPointer(QWidget* control) {
    // The read is queued so it runs after the control has set both its tooltip and its status tip.
    // The QPointer covers the case where the control is deleted first, and underMouse is checked
    // again in case the pointer has left.
    if (!control->underMouse()) return;
    QMetaObject::invokeMethod(
        this,
        [this, shown = QPointer<QWidget>(control)] {
            if (shown && shown->underMouse()) Hint->setText(shown->statusTip());
        },
        Qt::QueuedConnection);
}

// The hint of the control under the pointer goes to the hint line.
bool TMainWindow::event(QEvent* event) {
    // An empty tip clears the hint line, which happens when the pointer leaves a control with a
    // hint.
    if (event->type() == QEvent::StatusTip) {
        Hint->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainWindow::UpdateTrayIcon() {
    const TCheckCycle* cycle = Engine.CheckCycle();
    // Without a check cycle, both the message flag and the blink phase are passed as false.
    const bool messageShown = cycle && cycle->MessageShown();
    SwitchesRow->Show(Engine.State().ScanEnabled, Engine.State().SoundEnabled);
    Tray.Update(TrayImage(Engine.State().ScanEnabled, Engine.CheckRunning(), messageShown,
                          cycle && cycle->BlinkPhase()),
                Status->text().toStdString());
}

// Carriage returns become line breaks in the tooltip and spaces in the label. For example,
// "Checking\rDone" shows as "Checking Done", and UpdateTrayIcon passes that label text to the
// tray.
void TMainWindow::SetStatusText(const std::string& text) {
    QString shown = QString::fromStdString(text);
    Status->setToolTip(QString(shown).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    Status->setText(shown.replace(QLatin1Char('\r'), QLatin1Char(' ')));
    UpdateTrayIcon();
}

void TMainWindow::ApplyPlacement(const TWindowPlacement& placement, QSize screen) {
    // No size stored (a store written by orlithctl holds zeros): the window keeps its own.
    if (placement.Width <= 0 || placement.Height <= 0) return;
    // The stored size is raised to the window's minimum in each dimension before the position is
    // clamped against it.
    const QSize size = QSize(placement.Width, placement.Height).expandedTo(minimumSize());
    // A window stored on a screen that is gone comes back where it can be reached.
    const int left = std::clamp(placement.Left, 0, std::max(0, screen.width() - size.width()));
    const int top = std::clamp(placement.Top, 0, std::max(0, screen.height() - size.height()));
    resize(size);
    move(left, top);
}

// The frame's corner, as move() takes it, and the inner size, as resize() takes it.
TWindowPlacement TMainWindow::Placement() const {
    // A maximized or minimized window reports its normal geometry, so the stored size is the one
    // it had before.
    if (isMaximized() || isMinimized()) {
        const QRect normal = normalGeometry();
        return {normal.left(), normal.top(), normal.width(), normal.height()};
    }
    return {pos().x(), pos().y(), width(), height()};
}

QString TMainWindow::StatusText() const {
    return Status->text();
}

QString TMainWindow::HintText() const {
    return Hint->text();
}

void TMainWindow::ShowBalloon(const std::string& title, const std::string& text,
                              TBalloonKind kind) {
    Tray.ShowBalloon(title, text, kind);
}

// The gauge moves while a check runs, and stands empty and disabled otherwise.
void TMainWindow::SetProgressActive(bool active) {
    // A range of 0 to 0 makes the bar run as a busy indicator with no value; 0 to 1 with no value
    // set leaves it empty.
    Busy->setEnabled(active);
    Busy->setRange(0, active ? 0 : 1);
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    // The close is always ignored. The window either hides, when the preference is set and a tray
    // is available, or leaves ending the program to ExitRequested, if set.
    event->ignore();
    if (Engine.Preferences().CloseButtonMinimize && Tray.Available()) {
        hide();
        return;
    }
    if (ExitRequested) ExitRequested();
}

}  // namespace orlith
