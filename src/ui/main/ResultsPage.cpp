/*
 * Builds and runs the results page: a header with the title and four status lines for the selected
 * connection, a table view over the event-day model, and a footer with the selection count and
 * three export buttons. The engine owns the day on show; the day buttons only ask it for another
 * day, and DayReloaded then updates the title, the column fit, the viewport and the selection
 * line. Column widths pass through one array in which zero means hidden: ColumnWidths reads it
 * from the grid, and ApplyWidths writes it back and keeps the column menu's checks in step. The
 * selection is read as one span of rows, which SelectedRows turns into an export request;
 * RunExport runs it with the grid and export buttons locked. Event filters on the grid and its
 * viewport send resizes to the column fit and the model's viewport, drop tooltips, and route keys
 * and context menus to the row menu.
 */
#include "ui/main/ResultsPage.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDate>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <cmath>

#include "core/FormatSettings.h"
#include "exchange/ExportFileChoice.h"
#include "store/EventRecord.h"
#include "ui/controls/ImageButton.h"
#include "ui/controls/ImageList.h"
#include "ui/controls/Palette.h"
#include "ui/main/ExportSaveDialog.h"

namespace orlith {
namespace {

// Fixed row height in pixels; TellViewport divides by it to count the rows in view, so it must
// stay the vertical header's section size.
constexpr int kRowHeight = 24;
// The column title row is this plus 4 pixels high.
constexpr int kTitleRowHeight = 18;
// Pixels of the viewport's width left unused when the columns are fitted, e.g. an 800-pixel
// viewport gives them 795.
constexpr int kFitReserve = 5;
// The earliest day ShowPreviousDay will move to.
const TDateTime kFirstDay = EncodeDateTime({2000, 1, 1});

// Indexes into Lines, top to bottom under the title; BuildHeader's placeholder texts follow the
// same order.
enum TLine { lnChanges, lnStatus, lnLastReset, lnLastCheck };

// The footer's export buttons, left to right.
enum TExportButton { ebSave, ebCopy, ebCopyAsUrls };

// Drops the time of day: only the decoded year, month and day reach the QDate.
QDate DateOf(TDateTime day) {
    const TDateParts parts = DecodeDateTime(day);
    return {parts.Year, parts.Month, parts.Day};
}

// Built from the date's year, month and day alone, so it carries no time of day.
TDateTime DayOf(QDate date) {
    return EncodeDateTime({date.year(), date.month(), date.day()});
}

// "Added:3, Deleted:2", or "No changed items detected".
QString ChangeCounts(const TDb& db) {
    QString text;
    // The words are marked for translation in the "QObject" context, and QObject::tr translates
    // them below in that same context.
    const std::pair<const char*, std::int32_t> counts[] = {
        {QT_TRANSLATE_NOOP("QObject", "Added:"), db.AddedFilesCount},
        {QT_TRANSLATE_NOOP("QObject", "Modified:"), db.ModifiedFilesCount},
        {QT_TRANSLATE_NOOP("QObject", "Deleted:"), db.DeletedFilesCount}};
    for (const auto& [word, count] : counts) {
        // Counts of zero or below are left out, and a separator is written only after an entry
        // that is already there.
        if (count <= 0) continue;
        if (!text.isEmpty()) text += QStringLiteral(", ");
        text += QObject::tr(word) + QString::number(count);
    }
    // Reached when all three counts are zero or below.
    return text.isEmpty() ? QObject::tr("No changed items detected") : text;
}

// Short date and long time, both in the engine's format settings, joined by a space.
QString Moment(const TFormatSettings& format, TDateTime value) {
    return QString::fromStdString(FormatShortDate(format, value) + " " +
                                  FormatLongTime(format, value));
}

// A label whose whole text shows in the hint line when it is cut off.
void SetLine(QLabel& label, const QString& text) {
    label.setText(text);
    label.setStatusTip(text);
}

// A row's background by the tone the model gives it, without and with selection.
QColor RowBackground(int tone, bool selected) {
    // Tones the model does not name, including plain rows, fall through to the plain colours.
    const TColours& colours = Colours();
    switch (tone) {
        case TEventDayModel::AddedRow:
            return selected ? colours.AddedRowSelected : colours.AddedRow;
        case TEventDayModel::ModifiedRow:
            return selected ? colours.ModifiedRowSelected : colours.ModifiedRow;
        case TEventDayModel::DeletedRow:
            return selected ? colours.DeletedRowSelected : colours.DeletedRow;
        default:
            return selected ? colours.PlainRowSelected : colours.PlainRow;
    }
}

// The rows take their tone from the model: by status, or plain, as the preference says.
class TEventRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The tone colour is painted here; the base paint below then runs without the selected and
        // focus states, so the style's own highlight cannot cover the tone, and its text is always
        // FieldText.
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->fillRect(option.rect,
                          RowBackground(index.data(TEventDayModel::RowToneRole).toInt(), selected));
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_Selected;
        plain.state &= ~QStyle::State_HasFocus;
        plain.palette.setColor(QPalette::Text, Colours().FieldText);
        plain.backgroundBrush = Qt::NoBrush;
        QStyledItemDelegate::paint(painter, plain, index);
    }
};

}  // namespace

TResultsPage::TResultsPage(TOrlith& engine, TEventDayModel& day, QWidget* parent)
    : QWidget(parent), Engine(engine), Day(day) {
    setObjectName(QStringLiteral("ResultsPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(6);
    layout->addWidget(BuildHeader());
    Events = new QTableView(this);
    Events->setObjectName(QStringLiteral("EventGrid"));
    Events->setAccessibleName(tr("Events"));
    // A click selects a whole row, never a single cell.
    Events->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One range of rows, as the exports take it: Ctrl+click extends it as Shift+click does.
    Events->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // The grid is read-only.
    Events->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next control, as from any list; the arrows move within the rows.
    Events->setTabKeyNavigation(false);
    // Columns wider than the grid are cut off rather than scrolled; when AutoSize is on,
    // FitColumns keeps them within the width.
    Events->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Events->setWordWrap(false);
    // Without mouse tracking, the entered signal used below fires only while a button is held.
    Events->setMouseTracking(true);
    Events->setItemDelegate(new TEventRowDelegate(Events));
    Events->verticalHeader()->hide();
    // Every row the same height, so a million rows never ask for their sizes.
    Events->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Events->verticalHeader()->setDefaultSectionSize(kRowHeight);
    Events->horizontalHeader()->setFixedHeight(kTitleRowHeight + 4);
    Events->horizontalHeader()->setStatusTip(
        tr("To Hide/Show a column, right click on the column title and check the correct "
           "option."));
    // A custom context menu policy makes the header emit customContextMenuRequested; the column
    // menu then opens at the click point in screen coordinates.
    Events->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        Events->horizontalHeader(), &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { Columns->popup(Events->horizontalHeader()->mapToGlobal(at)); });
    // A cell's hint goes to the hint line.
    connect(Events, &QAbstractItemView::entered, this, [this](const QModelIndex& index) {
        // A status tip event is passed up the parent chain until a widget that shows hints takes
        // it.
        QStatusTipEvent tip(index.data(Qt::ToolTipRole).toString());
        QApplication::sendEvent(Events, &tip);
    });
    // Scrolling changes which rows are in view, so the model is told the new range.
    connect(Events->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TResultsPage::TellViewport);
    // The viewport's size is the grid's real width, less a scroll bar that shows, known
    // only once the page is laid out; its tooltips and context menus are the page's.
    Events->viewport()->installEventFilter(this);
    // Filtered for key presses and for the Menu key's context menu event (see eventFilter).
    Events->installEventFilter(this);
    layout->addWidget(Events, 1);
    layout->addWidget(BuildFooter());
    BuildColumnMenu();
    BuildRowMenu();
    // The default save question opens in the engine's personal folder; since this is a public
    // member, it can be replaced before use.
    AskSaveFile = [this](const QString& proposed) {
        return AskExportFile(this, QString::fromStdString(Engine.Folders().PersonalFolder),
                             proposed);
    };
    // Must follow the menus and the footer: it sets the column items' checks, sets AutoSizeItem,
    // and fills the Selection label and export buttons.
    ShowDayModel();
}

QWidget* TResultsPage::BuildHeader() {
    auto* header = new QWidget(this);
    // Title in row 0 and the four lines in rows 1 to 4 of column 0; the day buttons share row 0 in
    // column 1.
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(1);
    Title = new QLabel(tr("Monitoring Results"), header);
    Title->setObjectName(QStringLiteral("PageTitle"));
    grid->addWidget(Title, 0, 0);
    // Shown until RefreshResultsHeader fills the lines for a selected connection.
    const std::array<QString, 4> unselected = {
        tr("Directory items changed since last reset: Connection not selected!"),
        tr("Monitoring Status: Connection not selected!"),
        tr("Last Reset: Connection not selected!"), tr("Last Check: Connection not selected!")};
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        Lines[i] = new QLabel(unselected[i], header);
        // A long line can be cut off rather than widen the page.
        Lines[i]->setMinimumWidth(40);
        grid->addWidget(Lines[i], static_cast<int>(i) + 1, 0);
    }
    auto* days = new QHBoxLayout;
    days->setSpacing(2);
    // Each day button's faces, its untranslated hint, which tr translates when the button is
    // built, and the member function a click runs.
    const struct {
        TButtonFaces Faces;
        const char* Hint;
        void (TResultsPage::*Command)();
    } buttons[] = {
        {{31, 31, 32, 31, 32},
         QT_TR_NOOP("Show events for previous day"),
         &TResultsPage::ShowPreviousDay},
        {{29, 29, 30, 29, 30},
         QT_TR_NOOP("Show events for selected day"),
         &TResultsPage::ShowSelectedDay},
        {{33, 33, 34, 33, 34}, QT_TR_NOOP("Show events for next day"), &TResultsPage::ShowNextDay}};
    for (const auto& look : buttons) {
        auto* button = new TImageButton(SmallButtonFaces(), look.Faces, {tr(look.Hint)}, header);
        button->setEnabled(true);
        connect(button, &TImageButton::clicked, this, look.Command);
        days->addWidget(button);
    }
    grid->addLayout(days, 0, 1, Qt::AlignRight | Qt::AlignTop);
    // Column 0 takes all spare width, which keeps the day buttons against the right edge.
    grid->setColumnStretch(0, 1);
    return header;
}

QWidget* TResultsPage::BuildFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    Selection = new QLabel(footer);
    row->addWidget(Selection, 1);
    // The order must match TExportButton, since the connections below index Exports by ebSave,
    // ebCopy and ebCopyAsUrls.
    const std::array<std::pair<TButtonFaces, const char*>, 3> buttons = {{
        {{18, 19, 20, 19, 20}, QT_TR_NOOP("Save selected rows as HTML or tab-delimited file")},
        {{15, 16, 17, 16, 17}, QT_TR_NOOP("Copy selected rows to Clipboard")},
        {{21, 22, 23, 22, 23}, QT_TR_NOOP("Copy selected rows to Clipboard as URL")},
    }};
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        Exports[i] =
            new TImageButton(WideButtonFaces(), buttons[i].first, {tr(buttons[i].second)}, footer);
        row->addWidget(Exports[i]);
    }
    connect(Exports[ebSave], &TImageButton::clicked, this, &TResultsPage::SaveSelection);
    connect(Exports[ebCopy], &TImageButton::clicked, this,
            [this] { CopySelection(TExportKind::ClipboardText); });
    connect(Exports[ebCopyAsUrls], &TImageButton::clicked, this,
            [this] { CopySelection(TExportKind::ClipboardUrls); });
    return footer;
}

void TResultsPage::BuildColumnMenu() {
    Columns = new QMenu(this);
    // Item i belongs to column i; the lambda passes the same i to ToggleColumn.
    const std::array<QString, kEventColumns> items = {tr("&Time Stamp"), tr("&Status"),
                                                      tr("&Item"),       tr("File&name"),
                                                      tr("File&Size"),   tr("File&date")};
    for (int i = 0; i < kEventColumns; ++i) {
        QAction* item = Columns->addAction(items[static_cast<std::size_t>(i)]);
        item->setCheckable(true);
        item->setChecked(true);
        connect(item, &QAction::triggered, this, [this, i] { ToggleColumn(i); });
        ColumnItems[static_cast<std::size_t>(i)] = item;
    }
    Columns->addSeparator();
    AutoSizeItem = Columns->addAction(tr("&AutoSize"));
    AutoSizeItem->setCheckable(true);
    // A click has already flipped the check; SetAutoSize sets it again from the new state, so the
    // check and AutoSizeOn cannot part.
    connect(AutoSizeItem, &QAction::triggered, this, [this] { SetAutoSize(!AutoSizeOn); });
    Columns->addSeparator();
    Columns->addAction(tr("&Reset columns"), this, &TResultsPage::ResetColumns);
}

void TResultsPage::BuildRowMenu() {
    Rows = new QMenu(this);
    CopyItem = Rows->addAction(tr("&Copy To Clipboard"), this,
                               [this] { CopySelection(TExportKind::ClipboardText); });
    CopyItem->setShortcut(QKeySequence::Copy);
    CopyAsUrlsItem = Rows->addAction(tr("Copy To Clipboard as &URL"), this,
                                     [this] { CopySelection(TExportKind::ClipboardUrls); });
    Rows->addSeparator();
    SaveItem = Rows->addAction(tr("&Save To File"), this, &TResultsPage::SaveSelection);
    Rows->addSeparator();
    Rows->addAction(tr("Select &All"), this, &TResultsPage::SelectAll)
        ->setShortcut(QKeySequence::SelectAll);
    // The grid's own keys run these (GridKeyPressed); the menu only shows them.
    for (QAction* item : Rows->actions()) item->setShortcutContext(Qt::WidgetShortcut);
}

void TResultsPage::ShowDayModel() {
    // The selection model exists only after setModel, so the connection below must come after it.
    Events->setModel(&Day);
    connect(Events->horizontalHeader(), &QHeaderView::sectionResized, this,
            &TResultsPage::ColumnWidthsChanged);
    connect(Events->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TResultsPage::RefreshSelectionInfo);
    // Stored widths from the engine's state, where zero keeps a column hidden.
    TColumnWidths stored{};
    for (int i = 0; i < kEventColumns; ++i)
        stored[static_cast<std::size_t>(i)] =
            Engine.State().ColumnWidths[static_cast<std::size_t>(i)];
    ApplyWidths(stored);
    // A shown column comes back at its width of now, or its default when hidden now.
    for (int i = 0; i < kEventColumns; ++i)
        SavedWidths[static_cast<std::size_t>(i)] =
            stored[static_cast<std::size_t>(i)] > 0
                ? stored[static_cast<std::size_t>(i)]
                : kDefaultColumnWidths[static_cast<std::size_t>(i)];
    SetAutoSize(Engine.State().AutoSize);
    DayReloaded();
}

void TResultsPage::RefreshResultsHeader(std::int32_t index) {
    // Only the selected connection, and only with a valid index, updates the header; calls for any
    // other index change nothing.
    if (index != Engine.Table().SelectedConnection || !Engine.Table().IsValidIndex(index)) return;
    const TDb& db = Engine.Table().Dbs[static_cast<std::size_t>(index)];
    SetLine(*Lines[lnChanges], tr("Directory items changed since last reset: ") + ChangeCounts(db));
    QFont changes = Lines[lnChanges]->font();
    // The changes line turns bold while the connection's MarkStatus is set.
    changes.setBold(db.MarkStatus);
    Lines[lnChanges]->setFont(changes);
    const TFormatSettings& format = Engine.Format();
    // A zero timestamp means the action has never run.
    SetLine(*Lines[lnLastReset], db.LastResetTimeStamp == 0
                                     ? tr("Last Reset: No resets performed")
                                     : tr("Last Reset: ") + Moment(format, db.LastResetTimeStamp));
    SetLine(*Lines[lnLastCheck], db.LastCheckTimeStamp == 0
                                     ? tr("Last Check: No checks performed")
                                     : tr("Last Check: ") + Moment(format, db.LastCheckTimeStamp));
    SetLine(*Lines[lnStatus], tr("Monitoring Status: ") + QString::fromStdString(db.ErrorText));
    const TColours& colours = Colours();
    // IconID 0 gives plain text in normal weight, 1 the Fine colour, and any other value the Alarm
    // colour; both coloured cases are bold.
    const QColor& colour = db.IconID == 0   ? colours.Text
                           : db.IconID == 1 ? colours.Fine
                                            : colours.Alarm;
    Lines[lnStatus]->setStyleSheet(QStringLiteral("color: %1; font-weight: %2;")
                                       .arg(colour.name(), db.IconID == 0
                                                               ? QStringLiteral("normal")
                                                               : QStringLiteral("bold")));
}

void TResultsPage::RefreshResultsTitle(std::int32_t index) {
    // Unlike the header, the title needs only a valid index, not the selected connection.
    if (!Engine.Table().IsValidIndex(index)) return;
    const TDb& db = Engine.Table().Dbs[static_cast<std::size_t>(index)];
    const std::string day = FormatShortDate(Engine.Format(), Engine.ShownDay());
    Title->setText(tr("Monitoring results for connection ") +
                   QString::fromStdString(db.ConnectionName) + tr(" for ") +
                   (day.empty() ? tr("Date Unknown") : QString::fromStdString(day)));
}

void TResultsPage::DayReloaded() {
    // The order matters: the title first, then the column fit, which can change the viewport's
    // width, then the viewport report and the selection line.
    RefreshResultsTitle(Engine.Table().SelectedConnection);
    if (AutoSizeOn) FitColumns();
    TellViewport();
    RefreshSelectionInfo();
}

void TResultsPage::ShowDay(TDateTime day) {
    // Only asks the engine; the page itself is updated when DayReloaded is called.
    Engine.ShowEventDay(day);
}

// Before 2000-01-01 and after today there is nothing to show: a beep says so.
void TResultsPage::ShowPreviousDay() {
    // floor drops the time of day, e.g. a shown value of 45000.75 gives 45000, and the previous
    // day is 44999.
    const TDateTime day = std::floor(Engine.ShownDay()) - 1;
    if (day < kFirstDay) {
        QApplication::beep();
        return;
    }
    ShowDay(day);
}

void TResultsPage::ShowNextDay() {
    const TDateTime day = std::floor(Engine.ShownDay()) + 1;
    // Today is still allowed; only a day after the floor of now beeps.
    if (day > std::floor(Engine.Clock().Now())) {
        QApplication::beep();
        return;
    }
    ShowDay(day);
}

void TResultsPage::ShowSelectedDay() {
    // Nothing happens until an AskDate question is set.
    if (!AskDate) return;
    const auto picked = AskDate(DateOf(Engine.ShownDay()), DateOf(Engine.Clock().Now()));
    if (picked) ShowDay(DayOf(*picked));
}

TColumnWidths TResultsPage::ColumnWidths() const {
    TColumnWidths widths{};
    // A hidden column counts as 0, whatever width the view still keeps for it.
    for (int i = 0; i < kEventColumns; ++i)
        widths[static_cast<std::size_t>(i)] =
            Events->isColumnHidden(i) ? 0 : Events->columnWidth(i);
    return widths;
}

void TResultsPage::ApplyWidths(const TColumnWidths& widths) {
    for (int i = 0; i < kEventColumns; ++i) {
        const int width = widths[static_cast<std::size_t>(i)];
        // A width of zero or below hides the column and leaves its width in the view untouched.
        Events->setColumnHidden(i, width <= 0);
        if (width > 0) Events->setColumnWidth(i, width);
    }
    // Runs at the end so the menu's checks follow the new state, whichever signals the changes
    // above emitted.
    ColumnWidthsChanged();
}

// Each column item is checked exactly while its column shows.
void TResultsPage::ColumnWidthsChanged() {
    // Also runs on every sectionResized, so dragging a border keeps the checks right.
    for (int i = 0; i < kEventColumns; ++i)
        ColumnItems[static_cast<std::size_t>(i)]->setChecked(!Events->isColumnHidden(i) &&
                                                             Events->columnWidth(i) > 0);
}

void TResultsPage::SetColumnVisible(int column, bool visible) {
    TColumnWidths widths = ColumnWidths();
    // A column that is shown again returns to its width in SavedWidths, e.g. 80 if that is the
    // stored value, before any refit.
    widths[static_cast<std::size_t>(column)] =
        visible ? SavedWidths[static_cast<std::size_t>(column)] : 0;
    ApplyWidths(widths);
}

void TResultsPage::ToggleColumn(int column) {
    const TColumnWidths widths = ColumnWidths();
    const bool shown = widths[static_cast<std::size_t>(column)] > 0;
    int othersShown = 0;
    for (int i = 0; i < kEventColumns; ++i)
        if (i != column && widths[static_cast<std::size_t>(i)] > 0) ++othersShown;
    // Hiding is refused only when this column is shown and no other one is.
    if (shown && othersShown == 0) {
        // The click has already unchecked the item; this checks it again to match the column,
        // which is still shown.
        ColumnWidthsChanged();
        Engine.GetServices().Dialog.ShowMessageDialog(
            tr("Action not allowed").toStdString(),
            tr("You cannot hide all columns.").toStdString(), mkInformation);
    } else {
        SetColumnVisible(column, !shown);
    }
    // Runs after either branch, so a column shown or hidden under AutoSize shares the width again.
    if (AutoSizeOn) FitColumns();
}

// With AutoSize the columns fill the grid and their borders cannot be dragged.
void TResultsPage::SetAutoSize(bool on) {
    AutoSizeOn = on;
    AutoSizeItem->setChecked(on);
    // Fixed stops the column borders from being dragged; Interactive allows it again.
    Events->horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Fixed
                                                        : QHeaderView::Interactive);
    if (on) FitColumns();
}

void TResultsPage::ResetColumns() {
    // The widths that shown columns return to go back to the defaults as well.
    SavedWidths = kDefaultColumnWidths;
    ApplyWidths(kDefaultColumnWidths);
    // Fits even with AutoSize off.
    FitColumns();
}

void TResultsPage::FitColumns() {
    // The viewport's width already leaves out a scroll bar that shows.
    const int available = Events->viewport()->width() - kFitReserve;
    // The free function takes the current widths, the width available and the least width of each
    // column, and its result is applied in full.
    ApplyWidths(orlith::FitColumns(ColumnWidths(), available, ColumnFloors()));
}

// The widths were chosen for a narrower font: every title, and the longest status and kind
// words, must still show whole in the font on show.
TColumnWidths TResultsPage::ColumnFloors() const {
    const QHeaderView& header = *Events->horizontalHeader();
    // Per cell, both sides' focus frame margin plus one pixel: a margin of 2 adds 6 pixels, so a
    // 90-pixel word needs 96.
    const int cellMargins =
        2 * (Events->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Events) + 1);
    const auto widest = [&](const auto& words) {
        int width = 0;
        for (const std::string_view word : words)
            width = std::max(width, Events->fontMetrics().horizontalAdvance(QString::fromUtf8(
                                        word.data(), static_cast<qsizetype>(word.size()))));
        return width + cellMargins;
    };
    TColumnWidths floors{};
    for (int i = 0; i < kEventColumns; ++i)
        floors[static_cast<std::size_t>(i)] = std::max(0, header.sectionSizeHint(i));
    floors[kStatusColumn] = std::max(floors[kStatusColumn], widest(kEventStatusTexts));
    floors[kItemColumn] = std::max(floors[kItemColumn], widest(kEventKindTexts));
    return floors;
}

bool TResultsPage::eventFilter(QObject* watched, QEvent* event) {
    // The viewport's own Resize event also covers the vertical scroll bar appearing or going,
    // since either changes the viewport's width.
    if (watched == Events->viewport()) {
        switch (event->type()) {
            case QEvent::Resize:
                GridResized();
                // false lets the view handle the resize as well.
                return false;
            // Cell hints go to the hint line only.
            case QEvent::ToolTip:
                return true;
            case QEvent::ContextMenu: {
                const auto& menu = static_cast<const QContextMenuEvent&>(*event);
                // Only a mouse-made menu opens here, at the row under the pointer; below the last
                // row rowAt gives -1 and OpenRowMenu does nothing. Keyboard-made menus come
                // through GridKeyPressed instead.
                if (menu.reason() == QContextMenuEvent::Mouse)
                    OpenRowMenu(Events->rowAt(menu.pos().y()), menu.globalPos());
                return true;
            }
            default:
                return false;
        }
    }
    if (watched == Events && event->type() == QEvent::KeyPress)
        return GridKeyPressed(static_cast<const QKeyEvent&>(*event));
    // The Menu key's own context menu event: the key itself opens the menu.
    return watched == Events && event->type() == QEvent::ContextMenu;
}

// Also when the vertical scroll bar comes or goes.
void TResultsPage::GridResized() {
    // A refit first, since it can change what the viewport shows.
    if (AutoSizeOn) FitColumns();
    TellViewport();
}

// Ctrl+C copies the selected rows, not one cell; the Menu key and Shift+F10 open the row
// menu at the current row.
bool TResultsPage::GridKeyPressed(const QKeyEvent& key) {
    if (key.matches(QKeySequence::Copy)) {
        CopySelection(TExportKind::ClipboardText);
        return true;
    }
    if (key.matches(QKeySequence::SelectAll)) {
        SelectAll();
        return true;
    }
    const bool menuKey = key.key() == Qt::Key_Menu && key.modifiers() == Qt::NoModifier;
    if (menuKey || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier)) {
        OpenRowMenuFromKeyboard();
        return true;
    }
    return false;
}

void TResultsPage::OpenRowMenuFromKeyboard() {
    // -1 when there is no current cell, and then no menu opens.
    const int row = Events->currentIndex().row();
    if (row < 0) return;
    // Scrolled into view first, so that the rectangle below is on screen.
    Events->scrollTo(Events->currentIndex());
    const QRect line = Events->visualRect(Events->currentIndex());
    // The menu opens 8 pixels in from the row's left, at its bottom edge.
    OpenRowMenu(row, Events->viewport()->mapToGlobal(QPoint(line.left() + 8, line.bottom())));
}

void TResultsPage::OpenRowMenu(int row, const QPoint& at) {
    // No menu while an export holds the grid.
    if (!Events->isEnabled() || row < 0 || row >= Day.rowCount()) return;
    // Right-clicking a row that is already selected keeps the whole selection; any other row
    // becomes the only selected row and the current one.
    if (!Events->selectionModel()->isRowSelected(row)) {
        const QModelIndex index = Day.index(row, 0);
        Events->selectionModel()->setCurrentIndex(
            index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    const auto span = SelectedSpan();
    // The label is empty exactly when there is no row or no span, so its text tells whether there
    // is anything to export.
    for (QAction* item : {CopyItem, CopyAsUrlsItem, SaveItem})
        item->setEnabled(!Selection->text().isEmpty());
    // A span of one row uses the singular text.
    CopyAsUrlsItem->setText(span && span->first == span->second ? tr("Copy To Clipboard as &URL")
                                                                : tr("Copy To Clipboard as &URLs"));
    Rows->popup(at);
}

void TResultsPage::SelectAll() {
    Events->selectAll();
    // The selection line and the export buttons are updated right away, not only when
    // selectionChanged arrives.
    RefreshSelectionInfo();
}

// The model keeps text only for the rows in view.
void TResultsPage::TellViewport() {
    // rowAt gives -1 in an empty grid, which is reported as row 0.
    const int top = Events->rowAt(0);
    // The extra row covers one cut off at the bottom: a 250-pixel viewport gives 250 / 24 + 1 = 11
    // rows.
    const int visible = Events->viewport()->height() / kRowHeight + 1;
    Day.SetViewport(std::max(0, top), visible);
}

void TResultsPage::RefreshSelectionInfo() {
    const int rows = Day.rowCount();
    const auto span = SelectedSpan();
    // A span of rows 10 to 19 out of 500 reads "10 of 500 rows selected".
    Selection->setText(
        rows == 0 || !span
            ? QString()
            : tr("%1 of %2 rows selected").arg(span->second - span->first + 1).arg(rows));
    // The buttons stay off while the grid is disabled, so none can start a second export during a
    // running one.
    for (TImageButton* button : Exports)
        button->setEnabled(!Selection->text().isEmpty() && Events->isEnabled());
}

// Read by ranges: a million selected rows are one range, not a million indexes.
std::optional<std::pair<int, int>> TResultsPage::SelectedSpan() const {
    // There is no selection model before the model is set.
    if (!Events->selectionModel()) return std::nullopt;
    std::optional<std::pair<int, int>> span;
    // Several ranges merge into their outer rows, e.g. rows 3 to 5 and 8 to 9 give (3, 9).
    for (const QItemSelectionRange& range : Events->selectionModel()->selection())
        span = span ? std::pair(std::min(span->first, range.top()),
                                std::max(span->second, range.bottom()))
                    : std::pair(range.top(), range.bottom());
    return span;
}

// The selected rows of the day on show.
std::optional<TSelectionExport> TResultsPage::SelectedRows() const {
    const auto span = SelectedSpan();
    // Nothing to export without a span or without a valid selected connection.
    if (!span || !Engine.Table().IsValidIndex(Engine.Table().SelectedConnection))
        return std::nullopt;
    const auto [first, last] = *span;
    // Hidden columns carry width 0 into the export's columns.
    const TColumnWidths shown = ColumnWidths();
    std::array<std::int32_t, kEventColumnCount> widths{};
    std::copy(shown.begin(), shown.end(), widths.begin());
    TSelectionExport selection;
    selection.Connection = Engine.Table().SelectedConnection;
    // The day with its time of day dropped.
    selection.Day = std::floor(Engine.ShownDay());
    // First row and count: a span from 10 to 19 gives {10, 10}.
    selection.Records = {static_cast<std::uint32_t>(first),
                         static_cast<std::uint32_t>(last - first + 1)};
    selection.Columns = TExportColumns::FromWidths(widths);
    return selection;
}

TSelectionExportResult TResultsPage::RunExport(const TSelectionExport& selection) {
    // While the export runs, the selection label shows its progress; RefreshSelectionInfo at the
    // end puts the row count back.
    Export.ShowProgress = [this](int percent) {
        Selection->setText(QString::fromStdString(ExportProgressText(Export.Caption, percent)));
    };
    // Disabling moves the focus on; it comes back, or the release of the key that started
    // the export (Enter in the row menu) would reach the connection list and start a check.
    const bool focused = Events->hasFocus();
    Events->setEnabled(false);
    for (TImageButton* button : Exports) button->setEnabled(false);
    TSelectionExportResult result = ExportSelection(Engine, selection, Export);
    Events->setEnabled(true);
    if (focused) Events->setFocus();
    RefreshSelectionInfo();
    return result;
}

void TResultsPage::CopySelection(TExportKind kind) {
    auto selection = SelectedRows();
    const int button = kind == TExportKind::ClipboardUrls ? ebCopyAsUrls : ebCopy;
    // The button's state also blocks the Ctrl+C and menu routes while an export runs or nothing is
    // selected.
    if (!selection || !ExportButton(button).isEnabled()) return;
    selection->Kind = kind;
    const TSelectionExportResult result = RunExport(*selection);
    // The clipboard changes only when the export is done; on any other outcome it keeps its old
    // contents.
    if (result.Outcome == TExportOutcome::Done)
        QGuiApplication::clipboard()->setText(QString::fromStdString(result.Text));
}

bool TResultsPage::AskAbortExport() {
    // With no export running, the exit goes on without a question.
    if (!Engine.Busy().ExportRunning) return true;
    // Any answer other than Yes keeps the export running and stops the exit.
    if (Engine.GetServices().Dialog.ShowMessageDialog(
            tr("Confirmation Required").toStdString(),
            tr("%1 is in progress. Do you want to abort it?")
                .arg(QString::fromStdString(Export.Caption))
                .toStdString(),
            mkConfirm) != mrYes)
        return false;
    AbortExport();
    return true;
}

// The file dialog comes back after No to the overwrite question.
void TResultsPage::SaveSelection() {
    auto selection = SelectedRows();
    // The same checks as for copying, plus a save question that must be set.
    if (!selection || !ExportButton(ebSave).isEnabled() || !AskSaveFile) return;
    // The connection index was already checked as valid in SelectedRows.
    const TDb& connection = Engine.Table().Dbs[static_cast<std::size_t>(selection->Connection)];
    const QString proposed =
        QString::fromStdString(ProposedSaveName(connection.ConnectionName, Engine.ShownDay()));
    QString file;
    do {
        file = AskSaveFile(proposed);
        // Cancel in the dialog ends the command without exporting.
        if (file.isEmpty()) return;
    } while (!ConfirmReplaceFile(file.toStdString(), Engine.GetServices().Dialog));
    selection->Kind = TExportKind::File;
    selection->Destination = file.toStdString();
    // The result is not used here; the file is written by the export itself.
    RunExport(*selection);
}

QString TResultsPage::TitleText() const {
    // The texts as shown, for callers outside the page.
    return Title->text();
}

QString TResultsPage::HeaderText(int line) const {
    return Lines[static_cast<std::size_t>(line)]->text();
}

QString TResultsPage::SelectionText() const {
    return Selection->text();
}

}  // namespace orlith
