#include "ui/main/MainWindowStyle.h"

namespace orlith {

// Page and panels #F5FBFE, text #002437, frame lines #015E92, caption bars #EAF7FD, the
// window behind them #B1D8F4.
QString MainWindowStyleSheet() {
    return QStringLiteral(
        "QMainWindow { background: #B1D8F4; }"
        "QWidget#LeftPanel { background: #F5FBFE; border-right: 1px solid #015E92; }"
        "QWidget#LogoStrip { background: #EAF7FD; }"
        "QWidget#Page { background: #F5FBFE; border-left: 1px solid #015E92; }"
        "QWidget#SummaryPanel, QWidget#SwitchesPanel, QWidget#CommandRow"
        " { background: #F5FBFE; }"
        "QWidget#SwitchesPanel { border-top: 1px solid #015E92; }"
        "QLabel { color: #002437; }"
        "QLabel#Caption { background: #EAF7FD; border-top: 1px solid #015E92;"
        " border-bottom: 1px solid #015E92; font-weight: bold; padding: 3px 8px; }"
        "QLabel#SummaryTitle, QLabel#PageTitle { font-weight: bold; font-size: 11pt;"
        " color: #015E92; }"
        "QLabel#ChangedCounter { font-weight: bold; }"
        "QLabel#ErrorCounter { font-weight: bold; color: #E00000; }"
        "QListView, QTableView { background: #FFFFFF; color: #002437; border: none;"
        " selection-background-color: #002437; selection-color: #FFFFFF; }"
        "QListView:focus { background: #FFFFBB; }"
        "QWidget#SettingsPage { background: #F5FBFE; }"
        "QGroupBox { border: 1px solid #B1D8F4; border-radius: 3px; margin-top: 10px;"
        " padding: 6px 4px 4px 4px; color: #015E92; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"
        "QLineEdit { border: none; background: #FFFFFF; color: #002B42; padding: 1px 2px; }"
        "QLineEdit:focus, QPlainTextEdit:focus { background: #FFFFBB; }"
        "QLineEdit:disabled { background: #EEF3F6; }"
        "QPlainTextEdit { border: 1px solid #015E92; background: #FFFFFF; color: #002B42; }"
        "QHeaderView::section { background: #B1D8F4; color: #002437; border: none;"
        " border-right: 1px solid #015E92; border-bottom: 1px solid #015E92;"
        " padding: 2px 4px; }"
        "QWidget#StatusLine { background: #EAF7FD; border-top: 1px solid #015E92; }"
        "QLabel#StatusText { border-left: 1px solid #015E92; padding-left: 4px; }"
        "QProgressBar { border: 1px solid #015E92; background: #FFFFFF; }"
        "QProgressBar::chunk { background: #3A9AD9; }"
        "QMenu { background: #F5FBFE; color: #002437; border: 1px solid #015E92; }"
        "QMenu::item { padding: 4px 24px 4px 24px; }"
        "QMenu::item:selected { background: #002437; color: #FFFFFF; }"
        "QMenu::item:disabled { color: #8A9BA6; }"
        "QMenu::separator { height: 1px; background: #B1D8F4; margin: 3px 6px; }");
}

}  // namespace orlith
