#include "ui/dialogs/DateDialog.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QTableView>
#include <QTextCharFormat>

#include "ui/controls/Palette.h"

namespace orlith {
namespace {

constexpr QSize kClientSize{489, 200};
constexpr QRect kCalendarPlace{44, 10, 435, 153};
constexpr int kButtonTop = 171;
const QDate kEarliestDay{2000, 1, 1};

// The title bar: the month and year buttons, the arrows and the year editor.
const char* const kTitleStyle = R"(
QWidget#qt_calendar_navigationbar { background-color: @titleBar; }
QToolButton { color: @titleText; background: transparent; border: none; font-weight: bold;
              padding: 2px 8px; }
QToolButton:hover, QToolButton:pressed { background-color: @accent; border-radius: 2px; }
QToolButton::menu-indicator { image: none; width: 0; }
QToolButton#qt_calendar_prevmonth { qproperty-icon: url(:/icons/calendar-previous.svg); }
QToolButton#qt_calendar_nextmonth { qproperty-icon: url(:/icons/calendar-next.svg); }
QSpinBox { color: @fieldText; background: @page; selection-background-color: @titleBar;
           selection-color: @titleText; border: 1px solid @text; }
QMenu { color: @fieldText; background: @page; border: 1px solid @frame; }
QMenu::item:selected { color: @titleText; background: @titleBar; }
)";

// The day grid draws from the palette: days on the page colour, the chosen one on the title
// colour, days of other months greyed, days beyond the limits on a paler blue. The
// days' text is a shade lighter than the program's.
QPalette DayColours(QPalette colours) {
    const TColours& palette = Colours();
    colours.setColor(QPalette::Base, palette.Page);
    colours.setColor(QPalette::AlternateBase, palette.CaptionBar);
    colours.setColor(QPalette::Window, palette.Unavailable);
    colours.setColor(QPalette::Text, palette.FieldText);
    colours.setColor(QPalette::Disabled, QPalette::Text, palette.DisabledText);
    colours.setColor(QPalette::Highlight, palette.TitleBar);
    colours.setColor(QPalette::HighlightedText, palette.TitleText);
    return colours;
}

void Style(QCalendarWidget& calendar) {
    calendar.setStyleSheet(Styled(kTitleStyle));
    calendar.setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar.setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    calendar.setGridVisible(false);
    // Weekends drop Qt's red and keep the one text colour, their titles the title colour.
    for (const Qt::DayOfWeek day : {Qt::Saturday, Qt::Sunday})
        calendar.setWeekdayTextFormat(day, QTextCharFormat());
    QTextCharFormat header;
    header.setForeground(Colours().Frame);
    header.setFontWeight(QFont::Bold);
    calendar.setHeaderTextFormat(header);
    for (QWidget* part : calendar.findChildren<QWidget*>())
        part->setContextMenuPolicy(Qt::NoContextMenu);
    calendar.setContextMenuPolicy(Qt::NoContextMenu);
    if (auto* grid = calendar.findChild<QTableView*>())
        grid->setPalette(DayColours(grid->palette()));
}

}  // namespace

TDateDialog::TDateDialog(TMessageDialog& messages, QWidget* parent)
    : TOkCancelDialog(messages, {}, {}, parent), Days(new QCalendarWidget(this)) {
    setObjectName(QStringLiteral("frmSelectDate"));
    setFixedSize(kClientSize);
    Days->setObjectName(QStringLiteral("MonthCalendar1"));
    Days->setGeometry(kCalendarPlace);
    Style(*Days);
    // A month calendar has no type-in date popup; Qt's also keeps its validator for good when
    // the dialog closes within the popup's accept delay.
    Days->setDateEditEnabled(false);
    // Enter on a day answers as on the window; the grid would only keep it for itself.
    Grid = Days->findChild<QTableView*>();
    // Qt's calendar is made of these two; without them it would not be a calendar.
    YearField = Days->findChild<QWidget*>(QStringLiteral("qt_calendar_yearedit"));
    Grid->installEventFilter(this);
    YearField->installEventFilter(this);
    // Qt's calendar leaves its parts unnamed for a screen reader.
    Days->setAccessibleName(tr("Date"));
    Grid->setAccessibleName(tr("Days"));
    const std::pair<const char*, QString> arrows[] = {
        {"qt_calendar_prevmonth", tr("Previous month")},
        {"qt_calendar_nextmonth", tr("Next month")}};
    for (const auto& [name, title] : arrows)
        if (auto* arrow = Days->findChild<QWidget*>(QString::fromLatin1(name)))
            arrow->setAccessibleName(title);
    PlaceButtons(kButtonTop);
}

bool TDateDialog::Prepare(QDate shown, QDate today) {
    if (today <= kEarliestDay) return false;
    Days->setDateRange(kEarliestDay, today);
    GreyDaysBeyond(today);
    Days->setSelectedDate(shown);
    // The day may be selected already while another month is on show from the last time.
    Days->setCurrentPage(Days->selectedDate().year(), Days->selectedDate().month());
    return true;
}

// Qt shades the days past the limit but writes them as any other: they would read as
// choosable. A page shows at most six weeks.
void TDateDialog::GreyDaysBeyond(QDate today) {
    constexpr int kDaysOnAPage = 42;
    Days->setDateTextFormat(QDate(), QTextCharFormat());
    QTextCharFormat beyond;
    beyond.setForeground(Colours().DisabledText);
    for (int ahead = 1; ahead <= kDaysOnAPage; ++ahead)
        Days->setDateTextFormat(today.addDays(ahead), beyond);
}

void TDateDialog::ScriptAnswers(std::initializer_list<std::optional<QDate>> answers) {
    Scripted.insert(Scripted.end(), answers);
}

std::optional<QDate> TDateDialog::Ask(QDate shown, QDate today) {
    if (!Prepare(shown, today)) return std::nullopt;
    if (!Scripted.empty()) {
        const std::optional<QDate> answer = Scripted.front();
        Scripted.pop_front();
        if (!answer) return std::nullopt;
        Days->setSelectedDate(*answer);
        return Days->selectedDate();
    }
    if (exec() != QDialog::Accepted) return std::nullopt;
    return Days->selectedDate();
}

void TDateDialog::showEvent(QShowEvent* event) {
    setWindowTitle(tr("Select a date"));
    TOkCancelDialog::showEvent(event);
    // The window holds the keys, so Enter, O, Escape and C answer at once.
    setFocus();
}

bool TDateDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if ((watched != Grid && watched != YearField) || !key)
        return TOkCancelDialog::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    if (keyEvent->key() != Qt::Key_Return && keyEvent->key() != Qt::Key_Enter) return false;
    // Enter in the year field shows the year typed, which is not yet a day chosen: the
    // field has it and passes it no further, and the days take the focus back.
    if (watched == YearField) {
        watched->event(event);
        event->accept();
        if (!YearField->isVisible()) Grid->setFocus();
        return true;
    }
    if (event->type() == QEvent::KeyPress)
        keyPressEvent(keyEvent);
    else
        keyReleaseEvent(keyEvent);
    return true;
}

}  // namespace orlith
