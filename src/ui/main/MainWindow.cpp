#include "ui/main/MainWindow.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "alerts/TrayState.h"
#include "ui/controls/Palette.h"
#include "ui/dialogs/MessageDialogWindow.h"
#include "ui/main/TrayIcon.h"

namespace orlith {
namespace {

constexpr QSize kMinimumClient{750, 461};

QString StyleSheet() {
    return QStringLiteral(
        "QMainWindow { background: #B1D8F4; }"
        "QWidget#Page { background: #F5FBFE; border: 1px solid #015E92; }"
        "QLabel { color: #002437; }"
        "QLabel#Caption { background: #EAF7FD; border-bottom: 1px solid #015E92;"
        " font-weight: bold; padding: 4px 8px; }"
        "QListView, QTableView { background: #FFFFFF; color: #002437;"
        " border: 1px solid #015E92; selection-background-color: #002437;"
        " selection-color: #FFFFFF; }"
        "QListView:focus { background: #FFFFBB; }"
        "QListView::item { padding: 4px 2px; }"
        "QLabel#Summary { background: #EAF7FD; border: 1px solid #015E92; border-top: none;"
        " padding: 4px 8px; }"
        "QHeaderView::section { background: #B1D8F4; color: #002437; border: none;"
        " border-right: 1px solid #015E92; padding: 2px 4px; }"
        "QStatusBar { background: #EAF7FD; color: #002437; border-top: 1px solid #015E92; }"
        "QProgressBar { border: 1px solid #015E92; background: #FFFFFF; max-height: 12px; }"
        "QProgressBar::chunk { background: #3A9AD9; }");
}

QWidget* Page(const QString& caption, QWidget* content, QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("Page"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* title = new QLabel(caption, page);
    title->setObjectName(QStringLiteral("Caption"));
    layout->addWidget(title);
    layout->addWidget(content);
    return page;
}

}  // namespace

TMainWindow::TMainWindow(TTrayIcon& tray, const TMessageDialogWindow& dialog)
    : Tray(tray), Dialog(dialog) {
    setWindowTitle(QStringLiteral("Orlith"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/orlith.svg")));
    setStyleSheet(StyleSheet());
    BuildFrame();
    setMinimumSize(kMinimumClient);
    resize(900, 560);
}

TMainWindow::~TMainWindow() = default;

void TMainWindow::BuildFrame() {
    auto* splitter = new QSplitter(this);
    splitter->setHandleWidth(6);
    Connections = new QListView(splitter);
    Connections->setSelectionMode(QAbstractItemView::SingleSelection);
    Connections->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Events = new QTableView(splitter);
    Events->setSelectionBehavior(QAbstractItemView::SelectRows);
    Events->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Events->verticalHeader()->hide();
    Events->verticalHeader()->setDefaultSectionSize(24);
    Events->horizontalHeader()->setStretchLastSection(true);
    Events->setShowGrid(true);
    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("Summary"));
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(Page(tr("Connections"), Connections, left));
    leftLayout->addWidget(Summary);
    splitter->addWidget(left);
    splitter->addWidget(Page(tr("Monitoring Results"), Events, splitter));
    splitter->setStretchFactor(1, 3);
    setCentralWidget(splitter);

    Status = new QLabel(this);
    Busy = new QProgressBar(this);
    Busy->setRange(0, 0);
    Busy->setFixedWidth(120);
    Busy->hide();
    statusBar()->addWidget(Status, 1);
    statusBar()->addPermanentWidget(Busy);
}

void TMainWindow::Attach(TOrlith& engine, TConnectionListModel& connections, TEventDayModel& day) {
    Engine = &engine;
    Connections->setModel(&connections);
    Events->setModel(&day);
    connect(Connections->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && current.row() != Engine->Table().SelectedConnection)
                    Engine->SelectConnection(current.row());
            });
    RefreshSummary();
    SelectConnectionItem(engine.Table().SelectedConnection);
}

void TMainWindow::Open() {
    showNormal();
    raise();
    activateWindow();
}

void TMainWindow::RefreshConnectionItem(std::int32_t) {
    UpdateCommandStates();
}

void TMainWindow::RefreshSummary() {
    if (!Engine) return;
    const auto& table = Engine->Table();
    int monitored = 0;
    for (const TDb& db : table.Dbs) monitored += db.MonitoredConnection ? 1 : 0;
    Summary->setText(
        tr("Connections: %1, monitored: %2").arg(table.ConnectionCount()).arg(monitored));
}

void TMainWindow::RefreshTotalConnections() {
    RefreshSummary();
}

void TMainWindow::ConnectionsReset() {
    if (Engine) SelectConnectionItem(Engine->Table().SelectedConnection);
}

void TMainWindow::SelectConnectionItem(std::int32_t index) {
    if (!Engine || !Connections->model()) return;
    const QModelIndex item = Connections->model()->index(index, 0);
    if (item.isValid()) Connections->setCurrentIndex(item);
}

void TMainWindow::UpdateTrayIcon() {
    if (!Engine) return;
    const TCheckCycle* cycle = Engine->CheckCycle();
    const bool messageShown = cycle && cycle->MessageShown();
    Tray.Update(TrayImage(Engine->State().ScanEnabled, Engine->CheckRunning(), messageShown,
                          cycle && cycle->BlinkPhase()),
                Status->text().toStdString());
}

void TMainWindow::SetStatusText(const std::string& text) {
    Status->setText(QString::fromStdString(text));
    UpdateTrayIcon();
}

void TMainWindow::ApplyPlacement(const TWindowPlacement& placement, QSize screen) {
    const QSize size = QSize(placement.Width, placement.Height).expandedTo(minimumSize());
    // A window stored on a screen that is gone comes back where it can be reached.
    const int left = std::clamp(placement.Left, 0, std::max(0, screen.width() - size.width()));
    const int top = std::clamp(placement.Top, 0, std::max(0, screen.height() - size.height()));
    resize(size);
    move(left, top);
}

// The frame's corner, as move() takes it, and the inner size, as resize() takes it.
TWindowPlacement TMainWindow::Placement() const {
    if (isMaximized() || isMinimized()) {
        const QRect normal = normalGeometry();
        return {normal.left(), normal.top(), normal.width(), normal.height()};
    }
    return {pos().x(), pos().y(), width(), height()};
}

QString TMainWindow::StatusText() const {
    return Status->text();
}

void TMainWindow::ShowBalloon(const std::string& title, const std::string& text,
                              TBalloonKind kind) {
    Tray.ShowBalloon(title, text, kind);
}

void TMainWindow::SetProgressActive(bool active) {
    Busy->setVisible(active);
}

void TMainWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (Engine && Engine->Preferences().CloseButtonMinimize && Tray.Available()) {
        hide();
        return;
    }
    if (ExitRequested) ExitRequested();
}

}  // namespace orlith
