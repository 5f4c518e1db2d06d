#include "ui/controls/KeyboardButton.h"

#include <QKeyEvent>
#include <QPainter>

namespace orlith {
namespace {

bool IsEnter(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           !event.isAutoRepeat() &&
           !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

TKeyboardButton::TKeyboardButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

// A solid ring in the desktop's highlight colour: the style's own focus frame is too faint
// to find on the buttons' pale faces. Only once the keyboard has moved the focus; a click
// leaves none, as on the desktop's push buttons.
void TKeyboardButton::DrawFocus(QPainter& painter) const {
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange)) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
    painter.restore();
}

void TKeyboardButton::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) EnterHeld = false;
}

// Enter held while the focus leaves presses nothing.
void TKeyboardButton::focusOutEvent(QFocusEvent* event) {
    if (EnterHeld) setDown(false);
    EnterHeld = false;
    QAbstractButton::focusOutEvent(event);
}

void TKeyboardButton::keyPressEvent(QKeyEvent* event) {
    if (!IsEnter(*event)) {
        QAbstractButton::keyPressEvent(event);
        return;
    }
    EnterHeld = true;
    setDown(true);
    event->accept();
}

void TKeyboardButton::keyReleaseEvent(QKeyEvent* event) {
    if (!IsEnter(*event) || !EnterHeld) {
        QAbstractButton::keyReleaseEvent(event);
        return;
    }
    EnterHeld = false;
    setDown(false);
    event->accept();
    click();
}

}  // namespace orlith
