/*
 * Builds the main window's one style sheet: a string of rules whose colours are written as @ names
 * and handed to Styled, with the result applied to the window in its constructor. Qt applies such
 * a sheet to the window and every child widget. So a plain rule such as QLabel reaches every label
 * in the panels and pages, while rules keyed by object name reach only the widgets given that name
 * with setObjectName.
 */
#include "ui/main/MainWindowStyle.h"

#include "ui/controls/Palette.h"

namespace orlith {

// Disabled controls grey their text: the sheet's own colours would keep it dark.
QString MainWindowStyleSheet() {
    // Names such as LeftPanel, LogoStrip, Page, Caption, StatusLine, StatusText, PageTitle,
    // SettingsPage, SummaryPanel, SwitchesPanel and CommandRow must match the setObjectName calls
    // on the widgets; a name changed on only one side silently drops that widget's look. The
    // progress bar's chunk uses @accent, which shows only while the gauge runs as a busy
    // indicator. Group boxes and menu separators draw with @window rather than @frame, so they
    // stay lighter than the panel borders.
    return Styled(
        "QMainWindow { background: @window; }"
        "QWidget#LeftPanel { background: @page; border-right: 1px solid @frame; }"
        "QWidget#LogoStrip { background: @captionBar; }"
        "QWidget#Page { background: @page; border-left: 1px solid @frame; }"
        "QWidget#SummaryPanel, QWidget#SwitchesPanel, QWidget#CommandRow"
        " { background: @page; }"
        "QWidget#SwitchesPanel { border-top: 1px solid @frame; }"
        "QLabel { color: @text; }"
        "QLabel:disabled { color: @disabledText; }"
        "QLabel#Caption { background: @captionBar; border-top: 1px solid @frame;"
        " border-bottom: 1px solid @frame; font-weight: bold; padding: 3px 8px; }"
        "QLabel#SummaryTitle, QLabel#PageTitle { font-weight: bold; font-size: 11pt;"
        " color: @frame; }"
        "QLabel#ChangedCounter { font-weight: bold; }"
        "QLabel#ErrorCounter { font-weight: bold; color: @alarm; }"
        "QListView, QTableView { background: @field; color: @text; border: none;"
        " selection-background-color: @selection; selection-color: @selectedText; }"
        "QListView:focus { background: @focus; }"
        "QWidget#SettingsPage { background: @page; }"
        "QGroupBox { border: 1px solid @window; border-radius: 3px; margin-top: 10px;"
        " padding: 6px 4px 4px 4px; color: @frame; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"
        "QLineEdit { border: none; background: @field; color: @fieldText; padding: 1px 2px; }"
        "QLineEdit:focus, QPlainTextEdit:focus { background: @focus; }"
        "QLineEdit:disabled { background: @disabledField; color: @disabledText; }"
        "QPlainTextEdit { border: 1px solid @frame; background: @field; color: @fieldText; }"
        "QPlainTextEdit:disabled { border-color: @disabledFrame; background: @disabledField;"
        " color: @disabledText; }"
        "QHeaderView::section { background: @window; color: @text; border: none;"
        " border-right: 1px solid @frame; border-bottom: 1px solid @frame;"
        " padding: 2px 4px; }"
        "QWidget#StatusLine { background: @captionBar; border-top: 1px solid @frame; }"
        "QLabel#StatusText { border-left: 1px solid @frame; padding-left: 4px; }"
        "QProgressBar { border: 1px solid @frame; background: @field; }"
        "QProgressBar::chunk { background: @accent; }"
        "QMenu { background: @page; color: @text; border: 1px solid @frame; }"
        "QMenu::item { padding: 4px 24px 4px 24px; }"
        "QMenu::item:selected { background: @selection; color: @selectedText; }"
        "QMenu::item:disabled { color: @disabledText; }"
        "QMenu::separator { height: 1px; background: @window; margin: 3px 6px; }");
}

}  // namespace orlith
