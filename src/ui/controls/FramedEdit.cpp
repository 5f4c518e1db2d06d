/*
 * Wraps a filtering edit in a widget that draws a one-pixel frame around it and recolours the edit
 * as its focus changes. An event filter catches the edit's focus events and calls ColourFor, which
 * builds the edit's palette from the shared colours.
 */
#include "ui/controls/FramedEdit.h"

#include <QEvent>
#include <QPainter>

#include "ui/controls/Palette.h"
#include "ui/controls/ValidatorEdit.h"

namespace orlith {

TFramedEdit::TFramedEdit(QWidget* parent)
    : QWidget(parent), Field(new TValidatorEdit(this)), Frame(Colours().Frame) {
    Field->setFrame(false);
    Field->setTextMargins(2, 0, 2, 0);
    Field->setAutoFillBackground(true);
    // The edit's focus events reach eventFilter first, which is how its colours follow the focus.
    Field->installEventFilter(this);
    // Focusing the wrapper focuses the edit inside it.
    setFocusProxy(Field);
    ColourFor(false);
}

void TFramedEdit::SetFrameColour(const QColor& colour) {
    Frame = colour;
    update();
}

void TFramedEdit::ColourFor(bool focused) {
    const TColours& palette = Colours();
    QPalette colours = Field->palette();
    // Read-only is checked only when the focus changes, so making the edit read-only while it is
    // focused shows at the next focus change.
    const QColor focus = Field->isReadOnly() ? palette.ReadOnlyFocus : palette.Focus;
    colours.setColor(QPalette::Base, focused ? focus : palette.Field);
    colours.setColor(QPalette::Window, focused ? focus : palette.Field);
    colours.setColor(QPalette::Text, palette.FieldText);
    // A disabled field shows the page through, its text greyed.
    colours.setColor(QPalette::Disabled, QPalette::Base, palette.Page);
    colours.setColor(QPalette::Disabled, QPalette::Window, palette.Page);
    colours.setColor(QPalette::Disabled, QPalette::Text, palette.DisabledText);
    Field->setPalette(colours);
}

bool TFramedEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        ColourFor(event->type() == QEvent::FocusIn);
    // Never consumes the event, so the edit still handles its own focus.
    return QWidget::eventFilter(watched, event);
}

void TFramedEdit::resizeEvent(QResizeEvent*) {
    // The edit sits one pixel in on each side, leaving the outer edge for the frame.
    Field->setGeometry(rect().adjusted(1, 1, -1, -1));
}

void TFramedEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Frame);
    // Shrunk by one on the right and bottom, because a one-pixel pen draws a rectangle one pixel
    // wider and taller than its size.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace orlith
