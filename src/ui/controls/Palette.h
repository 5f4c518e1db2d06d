#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

namespace orlith {

// Every colour the program draws with, by its role. The light set is the program's own
// look: pale blue pages, dark blue text, blue frame lines. The dark set keeps the same
// roles and their contrasts on a dark desktop.
struct TColours {
    QColor Window;       // behind the pages, the header bar, the grid's column titles
    QColor Page;         // pages, panels, dialogs
    QColor CaptionBar;   // captions above groups, the status line, the logo strip
    QColor Text;         // labels and list text
    QColor Frame;        // frame lines, headings
    QColor TitleBar;     // a bar of light text: the calendar's month, its chosen day
    QColor TitleText;    // text on the title bar
    QColor Accent;       // the progress gauge, a hovered title button
    QColor Field;        // a text field or list without focus
    QColor FieldText;    // text in fields and grid rows
    QColor Placeholder;  // a field's grey suggestion
    QColor Focus;        // a writable field or list with the focus
    QColor ReadOnlyFocus;
    QColor Selection;  // a selected list row or menu item
    QColor SelectedText;
    QColor On;     // the switches' ON
    QColor Alarm;  // the switches' OFF, errors
    QColor Fine;   // a connection whose last check succeeded
    QColor DisabledText;
    QColor DisabledFrame;
    QColor DisabledField;
    QColor FaceText;  // captions on the wide buttons' pale faces, which keep their look
    QColor FaceDisabledText;
    QColor HeaderShade;  // multiplied over the header buttons' pale art
    QColor Unavailable;  // a choice out of reach, such as a day beyond the calendar's limits
    // Event grid rows by status, without and with selection.
    QColor AddedRow, AddedRowSelected;
    QColor ModifiedRow, ModifiedRowSelected;
    QColor DeletedRow, DeletedRowSelected;
    QColor PlainRow, PlainRowSelected;
};

const TColours& LightColours();
const TColours& DarkColours();
// A desktop palette whose window colour is darker than its text counts as dark.
bool IsDarkDesktop(const QPalette& desktop);
// The set for the application's palette as Qt gives it: the desktop's choice.
const TColours& Colours();
// A window's palette on the page colour, its text greyed while disabled.
QPalette PagePalette(QPalette palette);
// A style sheet with each "@role" replaced by that role's colour of Colours().
QString Styled(const char* sheet);

}  // namespace orlith
