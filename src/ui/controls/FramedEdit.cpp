#include "ui/controls/FramedEdit.h"

#include <QEvent>
#include <QPainter>

#include "ui/controls/Palette.h"
#include "ui/controls/ValidatorEdit.h"

namespace orlith {

TFramedEdit::TFramedEdit(QWidget* parent)
    : QWidget(parent), Field(new TValidatorEdit(this)), Frame(kFrameColour) {
    Field->setFrame(false);
    Field->setTextMargins(2, 0, 2, 0);
    Field->setAutoFillBackground(true);
    Field->installEventFilter(this);
    setFocusProxy(Field);
    ColourFor(false);
}

void TFramedEdit::SetFrameColour(const QColor& colour) {
    Frame = colour;
    update();
}

void TFramedEdit::ColourFor(bool focused) {
    QPalette colours = Field->palette();
    const QColor focus = Field->isReadOnly() ? kReadOnlyFocusColour : kFocusColour;
    colours.setColor(QPalette::Base, focused ? focus : QColor(Qt::white));
    colours.setColor(QPalette::Window, focused ? focus : QColor(Qt::white));
    // A disabled field shows the page through.
    colours.setColor(QPalette::Disabled, QPalette::Base, kPageColour);
    colours.setColor(QPalette::Disabled, QPalette::Window, kPageColour);
    Field->setPalette(colours);
}

bool TFramedEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        ColourFor(event->type() == QEvent::FocusIn);
    return QWidget::eventFilter(watched, event);
}

void TFramedEdit::resizeEvent(QResizeEvent*) {
    Field->setGeometry(rect().adjusted(1, 1, -1, -1));
}

void TFramedEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Frame);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace orlith
